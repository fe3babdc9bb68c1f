/*
 * Runs the fetch of the launch image against a routed server and checks what is left in the user
 * defaults. Each case empties or fills the defaults, routes the slogan reply and usually the
 * picture, then opens a guest's page, which starts the fetch by itself. The slogan reply decides
 * the display flag and whether a download follows, and the download decides whether name, bytes
 * and link are replaced. The defaults are shared by all cases, so what one leaves behind has to be
 * cleared or overwritten.
 */
#include <gtest/gtest.h>

#include "base/UserDefaults.h"
#include "kivora/app/KivoraViewTesting.h"
#include "ui/Image.h"

namespace {

// A real, if tiny, picture, because the fetch stores only bytes that can be decoded.
base::Bytes pngBytes() { return ui::Image::filled({4, 4}, ui::Color::rgb(200, 10, 10))->pngData(); }

}  // namespace

class LaunchImageFetchTest : public KivoraViewTest {
protected:
    base::UserDefaults& store() { return base::UserDefaults::standard(); }
    void forget() {
        // The keys are spelled out, odd spelling included, as they are in the store. A changed key
        // in the app would lose what is already saved, and these tests would notice.
        for (const char* key : {"launchImageName", "launchImageData", "lauchImageRedirectUrl", "launchImageDisplay"})
            store().removeObjectForKey(key);
    }

    void storePicture(const std::string& name, const base::Bytes& bytes, const std::string& link) {
        store().setString("launchImageName", name);
        store().setData("launchImageData", bytes);
        store().setString("lauchImageRedirectUrl", link);
    }
    // The slogan reply; `record` is the text of its data object.
    void routeSlogan(const std::string& record, int status = 1) {
        // The record goes in as raw JSON text: {} gives {"status":1,"data":{}}.
        server().route("GET", api("app/launch/slogan"),
                       uitest::Reply::json(R"({"status":)" + std::to_string(status) + R"(,"data":)" + record + "}"));
    }
    std::string pictureUrl() { return server().baseUrl() + "pictures/new.png"; }
    void routePicture(uitest::Reply reply) { server().route("GET", "/pictures/new.png", std::move(reply)); }
    // The status can be set apart from the body, so that a perfectly good picture can arrive with
    // an error code.
    static uitest::Reply picture(const base::Bytes& bytes, int status = 200) {
        uitest::Reply r;
        r.status = status;
        r.body.assign(bytes.begin(), bytes.end());
        r.contentType = "image/png";
        return r;
    }
    // A guest's page, so that only the launch-image fetch talks to the server.
    void fetch() {
        open();
        settle();
    }
};

TEST_F(LaunchImageFetchTest, TheServersFlagDecidesTheNextStartAndNamesTheStoredPicture) {
    const base::Bytes old = pngBytes();
    // The stored flag is the reverse of the server's: display true leaves false behind. A download
    // is expected only in the last case, where the reply says "old" but no bytes are stored.
    struct Case {
        const char* what;
        std::string record;
        bool storedBefore;
        bool displayAfter;
        bool downloads;
        bool bytesAfter;
    } cases[] = {
        {"hidden, even with a new name",
         R"({"display":true,"sloganName":"new","sloganImgSrc":")" + pictureUrl() + R"("})", true, false, false, true},
        {"shown without a name: the bytes go", R"({"display":false,"sloganName":""})", true, true, false, false},
        {"shown, the stored picture is current",
         R"({"display":false,"sloganName":"old","sloganImgSrc":")" + pictureUrl() + R"("})", true, true, false, true},
        {"shown, nothing stored yet under that name",
         R"({"display":false,"sloganName":"old","sloganImgSrc":")" + pictureUrl() + R"("})", false, true, true, true},
    };
    for (const auto& c : cases) {
        forget();
        // Starts each case with a clean server, since the requests it has seen are searched below
        // for the picture's path.
        server().clear();
        if (c.storedBefore) storePicture("old", old, "http://127.0.0.1/ad");
        routeSlogan(c.record);
        routePicture(picture(pngBytes()));
        fetch();
        // Compared as an object, so a flag that was never written does not pass for a stored
        // false.
        EXPECT_EQ(store().objectForKey("launchImageDisplay"), base::Value(c.displayAfter)) << c.what;
        bool downloaded = false;
        for (const auto& r : server().requests()) downloaded |= r.path == "/pictures/new.png";
        EXPECT_EQ(downloaded, c.downloads) << c.what;
        EXPECT_EQ(!store().dataForKey("launchImageData").empty(), c.bytesAfter) << c.what;
    }
}

TEST_F(LaunchImageFetchTest, ANewPictureReplacesNameBytesAndLinkTogether) {
    storePicture("old", pngBytes(), "http://127.0.0.1/old-ad");
    // Another size and colour than the stored picture, so equal bytes prove that the new one was
    // saved.
    const base::Bytes fresh = ui::Image::filled({6, 6}, ui::Color::rgb(0, 90, 200))->pngData();
    routePicture(picture(fresh));
    routeSlogan(R"({"display":false,"sloganName":"spring","sloganUrl":"http://127.0.0.1/spring",)"
                R"("sloganImgSrc":")" + pictureUrl() + R"("})");
    fetch();
    EXPECT_EQ(store().stringForKey("launchImageName"), "spring");
    EXPECT_EQ(store().dataForKey("launchImageData"), fresh);
    EXPECT_EQ(store().stringForKey("lauchImageRedirectUrl"), "http://127.0.0.1/spring");

    // Without a link, the stored one is removed.
    routeSlogan(R"({"display":false,"sloganName":"summer","sloganImgSrc":")" + pictureUrl() + R"("})");
    fetch();
    EXPECT_EQ(store().stringForKey("launchImageName"), "summer");
    EXPECT_TRUE(store().objectForKey("lauchImageRedirectUrl").isNull());
    EXPECT_TRUE(store().boolForKey("launchImageDisplay"));
}

TEST_F(LaunchImageFetchTest, AFailedOrUnreadableDownloadKeepsTheOldPictureForTheNextStart) {
    const base::Bytes old = pngBytes();
    // Each reply fails for a reason of its own. The 404 carries a whole picture, so only its
    // status can refuse it; the error page comes with a success status, so only decoding can. The
    // last two break off in the body or never answer.
    struct Case {
        const char* what;
        uitest::Reply reply;
    } cases[] = {
        {"not found", picture(pngBytes(), 404)},
        {"an error page with a success status", uitest::Reply::json("<html>busy</html>")},
        {"cut off mid-body", [] {
             auto r = picture(ui::Image::filled({64, 64}, ui::Color::white())->pngData());
             r.drop = uitest::Reply::Drop::MidBody;
             return r;
         }()},
        {"no answer", uitest::Reply::dropped()},
    };
    for (const auto& c : cases) {
        forget();
        storePicture("old", old, "http://127.0.0.1/old-ad");
        routePicture(c.reply);
        // The name differs from the stored "old", so the download is really tried in each case.
        routeSlogan(R"({"display":false,"sloganName":"new","sloganImgSrc":")" + pictureUrl() + R"("})");
        fetch();
        EXPECT_EQ(store().stringForKey("launchImageName"), "old") << c.what;
        EXPECT_EQ(store().dataForKey("launchImageData"), old) << c.what;
        EXPECT_EQ(store().stringForKey("lauchImageRedirectUrl"), "http://127.0.0.1/old-ad") << c.what;
    }
}

TEST_F(LaunchImageFetchTest, NoUsableReplyWritesNothing) {
    // In turn a refused status, text that is not JSON, data that is a string and not an object,
    // and a dropped connection.
    for (auto reply : {uitest::Reply::json(R"({"status":-1,"msg":"no"})"), uitest::Reply::json("not json"),
                       uitest::Reply::json(R"({"status":1,"data":"text"})"), uitest::Reply::dropped()}) {
        forget();
        store().setBool("launchImageDisplay", true);
        server().route("GET", api("app/launch/slogan"), reply);
        fetch();
        EXPECT_TRUE(store().boolForKey("launchImageDisplay"));
        // forget() removed the name, so finding one here would mean that an unusable reply had
        // been stored.
        EXPECT_TRUE(store().objectForKey("launchImageName").isNull());
    }
}
