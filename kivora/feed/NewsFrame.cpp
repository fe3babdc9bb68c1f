#include "kivora/feed/NewsFrame.h"

#include "kivora/model/NewsModel.h"

std::vector<std::string> NewsFrame::photoPaths(const NewsModel&) { return {}; }

int NewsFrame::photoRows(int) { return 0; }

void NewsFrame::layoutFor(double) {}
