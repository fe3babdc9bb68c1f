/*
 * Compares finished bodies with their exact bytes, for ordinary parts, for names and headers that
 * contain quotes or line breaks, and for a form with no parts.
 */
#include "http/Multipart.h"

#include <gtest/gtest.h>

namespace http {
namespace {

using namespace std::string_literals;

TEST(Multipart, BuildsPartsWithGeneratedOrRawHeaders) {
    Multipart multipart("*****");
    multipart.addField("title", "hi");
    // The length 5 keeps the trailing NUL of the data; the `s` suffix on the expected text below
    // does the same there.
    multipart.addFile("pic", "a.png", "image/png", std::string("\x89PNG\0", 5));
    // The name "ignored" must not show up in the body, since raw header lines replace the
    // generated ones.
    multipart.addPart({"ignored", "", "", "DATA",
                       {"Content-Disposition:form-data;name=\"formationImg\";filename=\"imagematchFormation.png\"",
                        "Content-Type:application/octet-stream"}});

    EXPECT_EQ(multipart.contentType(), "multipart/form-data; boundary=*****");
    EXPECT_EQ(multipart.body(),
              "--*****\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nhi\r\n"
              "--*****\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"a.png\"\r\n"
              "Content-Type: image/png\r\n\r\n\x89PNG\0\r\n"
              "--*****\r\nContent-Disposition:form-data;name=\"formationImg\";filename=\"imagematchFormation.png\"\r\n"
              "Content-Type:application/octet-stream\r\n\r\nDATA\r\n"
              "--*****--\r\n"s);
}

TEST(Multipart, NamesCannotBreakThePartHeader) {
    EXPECT_EQ(Multipart::safeFileName("my \"best\"\r\nshot.jpg"), "my bestshot.jpg");
    EXPECT_EQ(Multipart::safeFileName("普通.png"), "普通.png");

    Multipart multipart("b");
    // With the line breaks dropped, the text after them stays inside the same value: the file name
    // becomes "xContent-Type: text/html" instead of starting a header.
    multipart.addFile("f\"ile", "x\"\r\nContent-Type: text/html", "image/png\r\nX: y", "d");
    multipart.addPart({"", "", "", "e", {"X-Raw: 1\r\nX-Smuggled: 2"}});
    EXPECT_EQ(multipart.body(),
              "--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"xContent-Type: text/html\"\r\n"
              "Content-Type: image/pngX: y\r\n\r\nd\r\n"
              "--b\r\nX-Raw: 1X-Smuggled: 2\r\n\r\ne\r\n--b--\r\n");
}

TEST(Multipart, EmptyBodyAndRandomBoundaries) {
    Multipart a, b;
    // Boundaries are random, so only their difference and a minimum length can be checked.
    EXPECT_NE(a.boundary(), b.boundary());
    EXPECT_GE(a.boundary().size(), 20u);
    EXPECT_EQ(a.body(), "--" + a.boundary() + "--\r\n");
}

}  // namespace
}  // namespace http
