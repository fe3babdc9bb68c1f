#pragma once
// The list of recent kit descriptions that pops up above the game form's kit field ("队服要求").
// It reads the history once, when it is made: the file "historyClothDescFile" in Documents (a
// property list of texts, oldest first), first copied from the bundle's "historyClothDescFile.plist"
// when there is none. It shows the first three entries; a save keeps the last three. Its owner
// adds the description of each saved game and saves. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kivora/match/KivoraClothChooseViewDelegate.h"
#include "ui/View.h"

namespace ui {
class GestureRecognizer;
class Label;
}  // namespace ui

class KivoraColothChooseView : public ui::View {
public:
    static constexpr const char* kHistoryFile = "historyClothDescFile";
    static constexpr const char* kSeedExtension = "plist";
    static constexpr int kMaxRows = 3;
    static constexpr std::size_t kKept = 3;
    static constexpr double kRowHeight = 40;
    static constexpr int kRowTagBase = 1000;
    static constexpr double kFontSize = 13;

    // Reads the history and builds its rows (none when it is empty).
    static std::shared_ptr<KivoraColothChooseView> initWithFrame(const ui::Rect& frame);
    explicit KivoraColothChooseView(const ui::Rect& frame);

    static std::filesystem::path historyPath();

    // Rows shown, at most kMaxRows; the owner shows the picker only above 0.
    int clothsCount() const { return displayCount_; }
    // Appended as it is, even when already listed.
    void addClothDescription(const std::string& description);
    // Writes the history, the last kKept entries when it holds more; false when it failed.
    bool saveClotchDescHistoryToFile();
    // Reads the file (seeding it first); true when the list is not empty. A file that does not
    // read as a list of texts gives an empty list and is left as it is until the next save.
    bool readHistoryClothDescription();

    const std::vector<std::string>& clothDescList() const { return clothDescList_; }
    const std::string& getChoosedClothDescription() const { return choosedDescription_; }
    std::shared_ptr<KivoraClothChooseViewDelegate> clothChoosedDelegate() const { return delegate_.lock(); }
    void setClothChoosedDelegate(std::weak_ptr<KivoraClothChooseViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // A row's tap.
    void cellClicked(ui::GestureRecognizer& tap);
    // Row i's label, for tests; nullptr outside the rows.
    ui::Label* rowLabel(int index) const;

private:
    void setUpSubViews();
    void calculateDisplayCount();
    void setUpSingleCell(int index);

    std::vector<std::string> clothDescList_;
    int displayCount_ = 0;
    std::string choosedDescription_;
    std::weak_ptr<KivoraClothChooseViewDelegate> delegate_;
    std::vector<std::shared_ptr<ui::Label>> rowLabels_;
};
