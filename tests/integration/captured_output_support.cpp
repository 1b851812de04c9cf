/*
 * Puts a buffer between a stream and its own buffer. Each write is appended to a string and then
 * forwarded under one mutex, and the readers copy the string out under the same mutex. The object
 * has to go before the stream does, because the destructor puts the old buffer back through it.
 */
#include "captured_output.h"

CapturedOutput::CapturedOutput(std::ostream& capturedStream) : stream(capturedStream), original(stream.rdbuf(this)) {}

CapturedOutput::~CapturedOutput() {
    stream.rdbuf(original);
}

std::string CapturedOutput::text() const {
    std::lock_guard<std::mutex> guard(lock);
    return kept;
}

std::string CapturedOutput::textFrom(std::size_t from) const {
    std::lock_guard<std::mutex> guard(lock);
    // substr throws when its start lies past the end, so a later start gives an empty text.
    return from < kept.size() ? kept.substr(from) : std::string();
}

std::size_t CapturedOutput::size() const {
    std::lock_guard<std::mutex> guard(lock);
    return kept.size();
}

CapturedOutput::int_type CapturedOutput::overflow(int_type character) {
    if (traits_type::eq_int_type(character, traits_type::eof())) {
        return traits_type::not_eof(character);
    }
    const char byte = traits_type::to_char_type(character);
    // xsputn takes the lock itself; taking it here as well would lock a non-recursive mutex twice.
    xsputn(&byte, 1);
    return character;
}

std::streamsize CapturedOutput::xsputn(const char* data, std::streamsize count) {
    std::lock_guard<std::mutex> guard(lock);
    kept.append(data, static_cast<std::size_t>(count));
    return original->sputn(data, count);
}

int CapturedOutput::sync() {
    std::lock_guard<std::mutex> guard(lock);
    return original->pubsync();
}
