/*
 * Collects parts and writes them out as one form body, in the order they were added. Text that
 * goes into header lines or the boundary loses its line breaks, while part data is copied byte for
 * byte. The boundary is fixed at construction, so contentType() and body() agree on it.
 */
#include "http/Multipart.h"

#include <random>

namespace http {

namespace {

// Appends 24 characters picked from the 36 in `digits`; the range 0 to 35 is inclusive and must
// follow the table's length. Each thread has its own generator, so no lock is needed.
std::string randomBoundary() {
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, 35);
    std::string boundary = "----kivora-";
    for (int i = 0; i < 24; ++i) boundary.push_back(digits[pick(generator)]);
    return boundary;
}

std::string withoutLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n') out.push_back(c);
    }
    return out;
}

}  // namespace

Multipart::Multipart(std::string boundary)
    : boundary_(boundary.empty() ? randomBoundary() : withoutLineBreaks(boundary)) {}

void Multipart::addField(std::string name, std::string value) {
    parts_.push_back({std::move(name), {}, {}, std::move(value), {}});
}

void Multipart::addFile(std::string name, std::string filename, std::string contentType, std::string data) {
    parts_.push_back({std::move(name), std::move(filename), std::move(contentType), std::move(data), {}});
}

void Multipart::addPart(Part part) { parts_.push_back(std::move(part)); }

std::string Multipart::contentType() const { return "multipart/form-data; boundary=" + boundary_; }

std::string Multipart::safeFileName(const std::string& filename) {
    std::string out;
    for (char c : filename) {
        if (c != '"' && c != '\r' && c != '\n') out.push_back(c);
    }
    return out;
}

std::string Multipart::body() const {
    // Only a reservation: 160 bytes per part allow for its header lines, and longer ones just make
    // the string grow.
    std::size_t size = boundary_.size() + 8;
    for (const auto& part : parts_) size += part.data.size() + boundary_.size() + 160;
    std::string out;
    out.reserve(size);
    for (const auto& part : parts_) {
        out += "--" + boundary_ + "\r\n";
        // Raw lines replace the whole generated header, so the part's name, filename and
        // contentType are then ignored.
        if (!part.rawHeaderLines.empty()) {
            for (const auto& line : part.rawHeaderLines) out += withoutLineBreaks(line) + "\r\n";
        } else {
            out += "Content-Disposition: form-data; name=\"" + safeFileName(part.name) + "\"";
            if (!part.filename.empty()) out += "; filename=\"" + safeFileName(part.filename) + "\"";
            out += "\r\n";
            if (!part.contentType.empty()) out += "Content-Type: " + withoutLineBreaks(part.contentType) + "\r\n";
        }
        // This blank line ends the part's headers; the break after the data belongs to the next
        // delimiter, not to the data.
        out += "\r\n";
        out += part.data;
        out += "\r\n";
    }
    out += "--" + boundary_ + "--\r\n";
    return out;
}

}  // namespace http
