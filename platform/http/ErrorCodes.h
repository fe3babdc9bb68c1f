#pragma once
// Transport outcomes as the platform's URL-loading error codes, so the request layer's message
// tables apply as they stand. A reply with any HTTP status is not an error.

namespace http {

enum Error : int {
    NoError = 0,
    Unknown = -1,
    Cancelled = -999,
    BadUrl = -1000,
    TimedOut = -1001,
    UnsupportedUrl = -1002,
    CannotFindHost = -1003,
    CannotConnectToHost = -1004,
    ConnectionLost = -1005,
    TooManyRedirects = -1007,
    NotConnectedToInternet = -1009,
    BadServerResponse = -1011,
    CannotDecodeContent = -1015,
    DataTooLong = -1103,
    SecureConnectionFailed = -1200,
    CertificateHasBadDate = -1201,
    CertificateUntrusted = -1202,
    CertificateHasUnknownRoot = -1203,
    CertificateNotYetValid = -1204,
    ClientCertificateRejected = -1205,
    ClientCertificateRequired = -1206,
};

// `curlCode` is libcurl's result; `osErrno` the system error of a failed connect (refines "cannot
// connect" into "offline"); `certificateResult` the TLS library's verification result.
int errorFromTransport(int curlCode, long osErrno = 0, long certificateResult = 0);

}  // namespace http
