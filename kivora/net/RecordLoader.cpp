/*
 * Picks the text shown in a record's place, loading before failure.
 */
#include "kivora/net/RecordLoader.h"

std::string RecordLoader::faceText(const std::string& fallback) const {
    if (showsLoadingFace()) return kLoadingText;
    if (showsFailureFace()) return failureText(fallback);
    return {};
}
