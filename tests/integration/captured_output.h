#pragma once

#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

// Keeps everything written to a stream while it lives, and passes it on to the stream's own
// buffer. Safe for writers on other threads: the client's web and receive threads print too.
class CapturedOutput : public std::streambuf {
  public:
    explicit CapturedOutput(std::ostream& stream);
    ~CapturedOutput() override;
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    std::string text() const;
    // What came after the first `from` characters.
    std::string textFrom(std::size_t from) const;
    std::size_t size() const;

  protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;

  private:
    std::ostream& stream;
    std::streambuf* original;
    mutable std::mutex lock;
    std::string kept;
};
