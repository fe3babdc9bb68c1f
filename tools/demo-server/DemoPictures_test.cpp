/*
 * Checks the drawn pictures at two levels: badge() and banner() called directly, and pictures
 * fetched over HTTP from the demo server. Whether something was really drawn is judged by decoding
 * the PNG and counting the distinct colours among sampled pixels.
 */
#include "DemoPictures.h"

#include <gtest/gtest.h>

#include <set>

#include "DemoServerTest.h"
#include "ui/Image.h"

namespace {

using namespace demotest;

// The colours a picture holds, a few pixels apart.
std::set<std::uint32_t> coloursOf(const std::string& png) {
    std::set<std::uint32_t> out;
    const auto image = ui::Image::decode(png);
    // Bytes that do not decode give an empty set, so a count expected above 3 fails cleanly.
    if (!image) return out;
    for (int y = 0; y < image->pixelHeight(); y += 4)
        for (int x = 0; x < image->pixelWidth(); x += 4) out.insert(image->pixels()[static_cast<std::size_t>(y * image->pixelWidth() + x)]);
    return out;
}

TEST(DemoPictures, ABadgeIsTheTeamsColourWithItsInitialsTheSameEachTime) {
    const std::string red = DemoPictures::badge("星河FC", "#C8323C");
    ASSERT_TRUE(ui::Image::decode(red));
    EXPECT_EQ(red, DemoPictures::badge("星河FC", "#C8323C"));
    EXPECT_NE(red, DemoPictures::badge("星河FC", "#1F6FB2"));
    EXPECT_NE(red, DemoPictures::badge("青松联队", "#C8323C")) << "the initials are drawn";
    EXPECT_GT(coloursOf(red).size(), 3u) << "ground, colour, ring and letters";
    // A colour that does not read still gives a badge.
    EXPECT_TRUE(ui::Image::decode(DemoPictures::badge("", "red")));
}

TEST(DemoPictures, ABannerCarriesItsTitle) {
    const std::string banner = DemoPictures::banner("冬季杯五人制邀请赛", "12月26日开赛");
    const auto image = ui::Image::decode(banner);
    ASSERT_TRUE(image);
    // 375 by 150 is a ratio of 2.5, so this holds at whatever scale the banner is drawn.
    EXPECT_GT(image->pixelWidth(), 2 * image->pixelHeight());
    EXPECT_NE(banner, DemoPictures::banner("冬季杯", "12月26日开赛"));
}

TEST_F(DemoServerTest, TheTeamsBadgesAndTheBannersAreServedDrawn) {
    for (const char* path : {"/images/teams/1.png", "/images/discover/winter-cup.png", "/images/slogan/winter.png"}) {
        const auto r = client->Get(path);
        ASSERT_TRUE(r) << path;
        ASSERT_EQ(r->status, 200) << path;
        EXPECT_GT(coloursOf(r->body).size(), 3u) << path;
    }
    // Ties the path to its record: the fixtures must give this team the name and colour passed
    // here.
    EXPECT_EQ(client->Get("/images/teams/1.png")->body, DemoPictures::badge("星河FC", "#C8323C"));
}

}  // namespace
