#pragma once
// The detail page of a post.
#include <cstdint>
#include <string>

#include "kivora/base/BaseViewController.h"

class DetailNewsViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "动态详情";

    // The post.
    std::int64_t tweetsId = 0;
    // The first photo's path, if any.
    std::string imageUrl;
    std::string contentUrl;
    std::string content;
    // The author's name.
    std::string userName;
    // The author.
    std::int64_t authorId = 0;

    void viewDidLoad() override;
};
