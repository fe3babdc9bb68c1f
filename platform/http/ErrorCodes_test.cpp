/*
 * Feeds errorFromTransport a table of inputs and compares each answer with the expected code. The
 * rows cover plain lookups, the two refinements with their fallbacks, and codes that end as
 * Unknown.
 */
#include "http/ErrorCodes.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace http {
namespace {

TEST(ErrorCodes, TransportOutcomesMapToPlatformCodes) {
    struct Case {
        int code;  // an int, as the function takes it: 9999 is no CURLcode
        long osErrno;
        long certificate;
        int expected;
    };
    // Rows that share a curl code differ in the detail that decides: CURLE_COULDNT_CONNECT means
    // offline with ENETUNREACH but not with ECONNREFUSED. CURLE_OUT_OF_MEMORY is a real libcurl
    // code without a table entry and 9999 is none at all; both must give Unknown.
    const Case cases[] = {
        {CURLE_OK, 0, 0, NoError},
        {CURLE_OPERATION_TIMEDOUT, 0, 0, TimedOut},  // also what resolve and connect time-outs end in
        {CURLE_UNSUPPORTED_PROTOCOL, 0, 0, UnsupportedUrl},
        {CURLE_COULDNT_RESOLVE_HOST, 0, 0, CannotFindHost},
        {CURLE_COULDNT_CONNECT, ECONNREFUSED, 0, CannotConnectToHost},
        {CURLE_COULDNT_CONNECT, ENETUNREACH, 0, NotConnectedToInternet},
        {CURLE_GOT_NOTHING, 0, 0, ConnectionLost},
        {CURLE_PARTIAL_FILE, 0, 0, ConnectionLost},
        {CURLE_RECV_ERROR, ECONNRESET, 0, ConnectionLost},
        {CURLE_TOO_MANY_REDIRECTS, 0, 0, TooManyRedirects},
        {CURLE_WEIRD_SERVER_REPLY, 0, 0, BadServerResponse},
        {CURLE_SSL_CONNECT_ERROR, 0, 0, SecureConnectionFailed},
        {CURLE_PEER_FAILED_VERIFICATION, 0, 10, CertificateHasBadDate},
        {CURLE_PEER_FAILED_VERIFICATION, 0, 9, CertificateNotYetValid},
        {CURLE_PEER_FAILED_VERIFICATION, 0, 20, CertificateHasUnknownRoot},
        {CURLE_PEER_FAILED_VERIFICATION, 0, 62, CertificateUntrusted},  // host name mismatch
        {CURLE_ABORTED_BY_CALLBACK, 0, 0, Cancelled},
        {CURLE_OUT_OF_MEMORY, 0, 0, Unknown},
        {9999, 0, 0, Unknown},
    };
    for (const auto& c : cases) {
        // The message names all three inputs, because every row fails on this same line.
        EXPECT_EQ(errorFromTransport(c.code, c.osErrno, c.certificate), c.expected)
            << "curl code " << c.code << " errno " << c.osErrno << " certificate " << c.certificate;
    }
}

}  // namespace
}  // namespace http
