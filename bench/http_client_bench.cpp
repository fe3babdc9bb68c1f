// Blocking requests on loopback, each loop on one kept-alive connection: GETs of a 1 KB reply by
// the client's perform() beside a bare libcurl loop that reuses one easy handle (the client at
// most half again as much), and POSTs of a small form (the shape of every change the app sends),
// against the same stub server in one run.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>

#include "Ratio.h"
#include "http/Client.h"
#include "testing/StubServer.h"

namespace {

uitest::StubServer& server() {
    static uitest::StubServer* stub = [] {
        auto* s = new uitest::StubServer;
        uitest::Reply reply = uitest::Reply::json(std::string(1024, 'k'));
        reply.contentType = "application/octet-stream";
        s->route("GET", "/1k", reply);
        s->route("POST", "/save", uitest::Reply::json(R"({"status":0})"));
        return s;
    }();
    return *stub;
}

void BM_ClientPerform(benchmark::State& state) {
    http::Request request(http::Method::Get, server().baseUrl() + "1k", 10);
    std::size_t bytes = 0;
    for (auto _ : state) {
        http::Response response = http::perform(request);
        if (response.status != 200 || response.body.size() != 1024) {
            state.SkipWithError("bad reply");
            break;
        }
        bytes += response.body.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_ClientPost(benchmark::State& state) {
    http::Request request(http::Method::Post, server().baseUrl() + "save", 10);
    request.setFormFields({{"teamId", "5"}, {"usersId", "42"}, {"fee", "30"}, {"note", "场地费"}});
    for (auto _ : state) {
        http::Response response = http::perform(request);
        if (response.status != 200 || response.body != R"({"status":0})") {
            state.SkipWithError("bad reply");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

size_t keep(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

void BM_BareCurlLoop(benchmark::State& state) {
    http::initialize();
    std::string url = server().baseUrl() + "1k";
    std::string body;
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    std::size_t bytes = 0;
    for (auto _ : state) {
        body.clear();
        long status = 0;
        if (curl_easy_perform(easy) != CURLE_OK ||
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200 ||
            body.size() != 1024) {
            state.SkipWithError("bad reply");
            break;
        }
        bytes += body.size();
    }
    curl_easy_cleanup(easy);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

BENCHMARK(BM_BareCurlLoop)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ClientPerform)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ClientPost)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, {{"client GET / bare libcurl GET", "BM_ClientPerform", "BM_BareCurlLoop", 1.5}});
}
