#include "kivora/pitch/FindFieldMapViewController.h"

#include <gtest/gtest.h>

#include <set>

#include "kit/AnnotationView.h"
#include "kit/MapAnnotation.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/AnnotationView.h"
#include "kivora/pitch/PitchScreenTesting.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

const kit::Coordinate kPitch{39.93, 116.45};

class PitchMapTest : public PitchScreenTest {
protected:
    void open() {
        auto pitch = std::make_shared<ModelPitch>();
        pitch->pitchName = "工体南场";
        pitch->location = "朝阳区工人体育场北路";
        pitch->latitude = kPitch.latitude;
        pitch->longtitude = kPitch.longitude;
        screen = ui::make<FindFieldMapViewController>();
        screen->modelPitch = pitch;
        push(screen);
        map().layoutIfNeeded();
    }
    kit::MapView& map() { return *screen->mapView(); }
    void lookAt(kit::Coordinate at) {
        map().setCenterCoordinate(at);
        map().layoutIfNeeded();
    }
    ::AnnotationView* calloutOf(const kit::Annotation* annotation) {
        kit::AnnotationView* pin = map().viewForAnnotation(annotation);
        return pin ? dynamic_cast<::AnnotationView*>(pin->calloutView().get()) : nullptr;
    }

    std::shared_ptr<FindFieldMapViewController> screen;
};

TEST_F(PitchMapTest, EachPinHasACalloutOfItsOwnThatComesBackWithItFromTheQueue) {
    open();
    ASSERT_EQ(map().annotations().size(), 1u);
    const auto pitchPin = map().annotations()[0];
    ::AnnotationView* pitchCallout = calloutOf(pitchPin.get());
    ASSERT_TRUE(pitchCallout);
    EXPECT_EQ(pitchCallout->nameLabel().text(), "工体南场");
    EXPECT_EQ(pitchCallout->placeLabel().text(), "朝阳区工人体育场北路");
    EXPECT_EQ(pitchCallout->frame().size, (ui::Size{ui::Screen::main().bounds().width() * 0.7, 60}));
    EXPECT_EQ(pitchCallout->delegate.lock().get(), static_cast<AnnotationViewDelegate*>(screen.get()));

    auto start = std::make_shared<kit::PointAnnotation>(kit::Coordinate{39.931, 116.451}, "起点", "我的位置");
    map().addAnnotation(start);
    map().layoutIfNeeded();
    ::AnnotationView* startCallout = calloutOf(start.get());
    ASSERT_TRUE(startCallout);
    EXPECT_NE(startCallout, pitchCallout);
    EXPECT_EQ(startCallout->nameLabel().text(), "起点");
    EXPECT_EQ(pitchCallout->nameLabel().text(), "工体南场") << "the pitch's callout keeps its texts";

    // Panned far away, both pins give their views back; panned back, the views return with their
    // callouts, each filled for the pin it now marks.
    lookAt({31.23, 121.47});
    EXPECT_EQ(map().viewForAnnotation(pitchPin.get()), nullptr);
    EXPECT_EQ(map().annotationViewCount(), 0u);
    EXPECT_EQ(map().reusableAnnotationViewCount(), 2u);
    lookAt(kPitch);
    EXPECT_EQ(map().reusableAnnotationViewCount(), 0u);
    ::AnnotationView* pitchAgain = calloutOf(pitchPin.get());
    ::AnnotationView* startAgain = calloutOf(start.get());
    ASSERT_TRUE(pitchAgain && startAgain);
    EXPECT_EQ((std::set<::AnnotationView*>{pitchAgain, startAgain}),
              (std::set<::AnnotationView*>{pitchCallout, startCallout}));
    EXPECT_EQ(pitchAgain->nameLabel().text(), "工体南场");
    EXPECT_EQ(pitchAgain->placeLabel().text(), "朝阳区工人体育场北路");
    EXPECT_EQ(startAgain->nameLabel().text(), "起点");
}

}  // namespace
