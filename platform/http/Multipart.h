#pragma once
// A multipart/form-data body built as bytes, so callers that need exact part headers get them.
#include <string>
#include <vector>

namespace http {

class Multipart {
public:
    struct Part {
        std::string name;
        std::string filename;     // none when empty
        std::string contentType;  // none when empty
        std::string data;
        // When not empty, written instead of the generated header lines, each as given (line
        // breaks inside a line are dropped so a line cannot end the part's header early).
        std::vector<std::string> rawHeaderLines;
    };

    // A random boundary when none is given.
    explicit Multipart(std::string boundary = {});

    void addField(std::string name, std::string value);
    void addFile(std::string name, std::string filename, std::string contentType, std::string data);
    void addPart(Part part);

    const std::string& boundary() const { return boundary_; }
    // "multipart/form-data; boundary=..."
    std::string contentType() const;
    std::string body() const;

    // A file name that cannot break a quoted header value: quotes, CR and LF are dropped.
    static std::string safeFileName(const std::string& filename);

private:
    std::string boundary_;
    std::vector<Part> parts_;
};

}  // namespace http
