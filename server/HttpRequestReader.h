/*
 * Takes the parser's callbacks as it works through a request and stores the results in public
 * fields, which HttpConnection reads once the header or the body is complete. Sizes are enforced
 * by the base parser through its two limits, the number of fields by on_field_impl(). Apart from
 * that count, oddities are just recorded here and judged by the connection. A reader holds a
 * single request and is not reset.
 */
#pragma once
// Reads one HTTP request for the front, keeping only what the duel needs: method, target, version, the
// fields it looks at and a body of bounded size. It counts the header fields and remembers what is wrong
// with them (repeated Content-Length, a missing Host, a transfer coding) for the front to refuse.
#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>

#include <string>
#include <vector>

namespace duel
{
class HttpRequestReader : public boost::beast::http::basic_parser<true>
{
public:
    using error_code = boost::beast::error_code;
    using string_view = boost::beast::string_view;
    using field = boost::beast::http::field;
    using verb = boost::beast::http::verb;

    HttpRequestReader(size_t maxHeaderBytes, size_t maxHeaderCount, size_t maxBodyBytes)
        : _maxHeaderCount(maxHeaderCount)
    {
        header_limit(static_cast<std::uint32_t>(maxHeaderBytes));
        body_limit(maxBodyBytes);
    }

    // Stays unknown for a method Beast has no name for, which then fails the connection's test for
    // POST.
    verb method = verb::unknown;
    std::string target;
    // Major and minor version as two digits: 11 is HTTP/1.1, 10 is HTTP/1.0.
    int version = 11;
    size_t fieldCount = 0;
    bool tooManyFields = false;
    int hostCount = 0;
    int contentLengthCount = 0;
    bool transferCoding = false;
    bool expectContinue = false;
    // Lists and not single strings, so that a repeated field can be noticed: the connection uses a
    // value only when there is exactly one.
    std::vector<std::string> tokens;
    std::vector<std::string> deviceKeys;
    std::string body;

private:
    void on_request_impl(verb method, string_view, string_view target, int version, error_code&) override
    {
        this->method = method;
        // Copied, because the view points into the read buffer and is valid only during the call.
        this->target.assign(target.data(), target.size());
        this->version = version;
    }

    // The base class demands this override, though a request parser has no response line to
    // report.
    void on_response_impl(int, string_view, int, error_code& ec) override { ec = boost::beast::http::error::bad_method; }

    void on_field_impl(field name, string_view nameText, string_view value, error_code& ec) override
    {
        // With a limit of 32 the 33rd field stops the parse. The flag is needed because the parser
        // uses the same error for a header with too many bytes.
        if (++fieldCount > _maxHeaderCount)
        {
            tooManyFields = true;
            ec = boost::beast::http::error::header_limit;
            return;
        }
        switch (name)
        {
            case field::host:
                ++hostCount;
                break;
            case field::content_length:
                ++contentLengthCount;
                break;
            case field::transfer_encoding:
                transferCoding = true;
                break;
            case field::expect:
                expectContinue = boost::beast::iequals(value, "100-continue");
                break;
            default:
                // Beast has no constants for these two fields, so they are matched by their text,
                // without regard to case.
                if (boost::beast::iequals(nameText, "X-Duel-Token"))
                    tokens.emplace_back(value.data(), value.size());
                else if (boost::beast::iequals(nameText, "X-Duel-Device"))
                    deviceKeys.emplace_back(value.data(), value.size());
        }
    }

    void on_header_impl(error_code&) override {}
    void on_body_init_impl(const boost::optional<std::uint64_t>&, error_code&) override {}

    size_t on_body_impl(string_view data, error_code&) override
    {
        // May be called several times for one body, each time with the next piece. The returned
        // size tells the parser that the whole piece was taken.
        body.append(data.data(), data.size());
        return data.size();
    }

    void on_chunk_header_impl(std::uint64_t, string_view, error_code&) override {}

    size_t on_chunk_body_impl(std::uint64_t, string_view data, error_code& ec) override
    {
        return on_body_impl(data, ec);
    }

    void on_finish_impl(error_code&) override {}

    size_t _maxHeaderCount;
};
}  // namespace duel
