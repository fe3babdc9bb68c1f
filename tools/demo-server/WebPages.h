#pragma once
// The small HTML pages the app's web views show: a post's detail, the news start page and its
// items, the match report, the chat with a captain, the about and contribution pages, and a plain
// titled page for any other. Pages that show data take it from the fixtures.
#include <string>

#include "FixtureStore.h"
#include "FormParams.h"



// `path` is below the API base (web/…, activity/…, pages/…) or the site's own (guide/…, about/…,
// kivoranews/…); `origin` is the server's "http://127.0.0.1:N".
std::string webPage(const std::string& path, const FormParams& params, const FixtureStore& store,
                    const std::string& origin);


