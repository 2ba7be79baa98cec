/*
 * Pins the exact text the multipart body builder produces: the boundary made from a number, the
 * order and headers of the parts, and the escaping of names.
 */
#include "net/http/MultipartBody.h"

#include <gtest/gtest.h>

using Ostrel::Net::MultipartBody;

TEST(MultipartBody, BoundaryIsTheHexTickCount)
{
    EXPECT_EQ(MultipartBody::MakeBoundary(0x1a2bULL, "file", {}), "---------------1a2b");
}

TEST(MultipartBody, BoundaryFoundInTheContentIsLengthened)
{
    // 0xff on its own gives this boundary. The first call meets it inside the file content, the
    // second in a field value.
    const std::string clash = "---------------ff";
    const std::string inFile = MultipartBody::MakeBoundary(0xff, "xx" + clash + "yy", {});
    const std::string inField = MultipartBody::MakeBoundary(0xff, "", {{"k", clash}});
    for (const std::string& boundary : {inFile, inField})
    {
        EXPECT_NE(boundary, clash);
        // rfind with position 0 can match only at the start, so the clashing boundary must be
        // extended and not replaced.
        EXPECT_EQ(boundary.rfind(clash, 0), 0u);
    }
}

TEST(MultipartBody, LaysOutFileThenFieldsFromLastToFirst)
{
    const std::string body = MultipartBody::Build("B", "a.txt", "DATA", {{"x", "1"}, {"y", "2"}});
    EXPECT_EQ(body,
              "--B\r\n"
              "Content-Disposition: form-data; name=\"file\"; filename=\"a.txt\"\r\n"
              "Content-Type: multipart/form-data\r\n\r\n"
              "DATA"
              "\r\n--B\r\nContent-Disposition: form-data; name=\"y\"\r\n\r\n2"
              "\r\n--B\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\n1"
              "\r\n--B--\r\n");
}

TEST(MultipartBody, NamesCannotBreakOutOfTheirHeader)
{
    const std::string body = MultipartBody::Build("B", "a\"\r\nX: y", "", {{"k\"", "v"}});
    EXPECT_NE(body.find("filename=\"a%22%0D%0AX: y\""), std::string::npos);
    EXPECT_NE(body.find("name=\"k%22\""), std::string::npos);
}
