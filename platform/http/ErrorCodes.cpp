/*
 * Turns the result of a libcurl transfer into one of the http::Error codes. Two cases look at
 * further detail first, a failed connect and a failed certificate check; everything else, and a
 * detail with no answer of its own, goes through the general table. A code that the table lacks
 * becomes Unknown.
 */
#include "http/ErrorCodes.h"

#include <curl/curl.h>

#include <cerrno>
#include <utility>

namespace http {

namespace {

// libcurl's results that can end a transfer of ours; anything else is Unknown.
constexpr std::pair<CURLcode, int> kTransportTable[] = {
    {CURLE_OK, NoError},
    {CURLE_UNSUPPORTED_PROTOCOL, UnsupportedUrl},
    {CURLE_URL_MALFORMAT, BadUrl},
    {CURLE_COULDNT_RESOLVE_PROXY, CannotFindHost},
    {CURLE_COULDNT_RESOLVE_HOST, CannotFindHost},
    {CURLE_COULDNT_CONNECT, CannotConnectToHost},
    {CURLE_PROXY, CannotConnectToHost},
    {CURLE_WEIRD_SERVER_REPLY, BadServerResponse},
    {CURLE_HTTP2, BadServerResponse},
    {CURLE_PARTIAL_FILE, ConnectionLost},
    {CURLE_GOT_NOTHING, ConnectionLost},
    {CURLE_SEND_ERROR, ConnectionLost},
    {CURLE_RECV_ERROR, ConnectionLost},
    {CURLE_HTTP2_STREAM, ConnectionLost},
    {CURLE_OPERATION_TIMEDOUT, TimedOut},
    {CURLE_TOO_MANY_REDIRECTS, TooManyRedirects},
    {CURLE_ABORTED_BY_CALLBACK, Cancelled},
    {CURLE_BAD_CONTENT_ENCODING, CannotDecodeContent},
    {CURLE_FILESIZE_EXCEEDED, DataTooLong},
    {CURLE_SSL_CONNECT_ERROR, SecureConnectionFailed},
    {CURLE_SSL_ENGINE_NOTFOUND, SecureConnectionFailed},
    {CURLE_SSL_ENGINE_SETFAILED, SecureConnectionFailed},
    {CURLE_SSL_CERTPROBLEM, SecureConnectionFailed},
    {CURLE_SSL_CIPHER, SecureConnectionFailed},
    {CURLE_USE_SSL_FAILED, SecureConnectionFailed},
    {CURLE_SSL_CACERT_BADFILE, SecureConnectionFailed},
    {CURLE_SSL_SHUTDOWN_FAILED, SecureConnectionFailed},
    {CURLE_SSL_CRL_BADFILE, SecureConnectionFailed},
    {CURLE_PEER_FAILED_VERIFICATION, CertificateUntrusted},
    {CURLE_SSL_ISSUER_ERROR, CertificateUntrusted},
    {CURLE_SSL_PINNEDPUBKEYNOTMATCH, CertificateUntrusted},
    {CURLE_SSL_INVALIDCERTSTATUS, CertificateUntrusted},
    {CURLE_SSL_CLIENTCERT, ClientCertificateRequired},
};

// The TLS library's verification results (X509_V_ERR_*) that say more than "untrusted".
constexpr std::pair<long, int> kCertificateTable[] = {
    {9, CertificateNotYetValid},      // certificate is not yet valid
    {10, CertificateHasBadDate},      // certificate has expired
    {2, CertificateHasUnknownRoot},   // unable to get issuer certificate
    {18, CertificateHasUnknownRoot},  // self-signed certificate
    {19, CertificateHasUnknownRoot},  // self-signed certificate in chain
    {20, CertificateHasUnknownRoot},  // unable to get local issuer certificate
};

}  // namespace

// `curlCode` is an int, so numbers outside the CURLcode enum can be passed and end as Unknown.
// `osErrno` and `certificateResult` each count for one curl code only: a receive error with
// ECONNRESET is still ConnectionLost.
int errorFromTransport(int curlCode, long osErrno, long certificateResult) {
    // Must come before the table, where CURLE_COULDNT_CONNECT is plain CannotConnectToHost;
    // ECONNREFUSED, for one, passes on to that entry.
    if (curlCode == CURLE_COULDNT_CONNECT && (osErrno == ENETUNREACH || osErrno == ENETDOWN)) {
        return NotConnectedToInternet;
    }
    // Result 10 returns CertificateHasBadDate here; 62 has no row, so the loop ends and the table
    // below gives CertificateUntrusted.
    if (curlCode == CURLE_PEER_FAILED_VERIFICATION) {
        for (auto [result, error] : kCertificateTable) {
            if (result == certificateResult) return error;
        }
    }
    for (auto [code, error] : kTransportTable) {
        if (code == curlCode) return error;
    }
    return Unknown;
}

}  // namespace http
