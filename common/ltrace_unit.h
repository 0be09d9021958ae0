// Trace messenger M: every part of the server reports through it. Lines go to a sink
// installed by the application (the trace window); warnings and errors also rewrite
// "./trace.txt", and errors go to the alert handler. Runs on the one event-loop thread.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

inline const char* const CONST_TRACE_FILENAME = "./trace.txt";

// Where trace lines live. The trace window implements it; tests use TMemoryTraceSink.
class TTraceSink {
public:
    virtual ~TTraceSink() = default;
    virtual void AppendLine(const std::string& line) = 0;
    // Calls f on every line of the trace, oldest first.
    virtual void ForEachLine(const std::function<void(const std::string&)>& f) const = 0;
    // Repaints at once, so lines traced so far are visible before a long step.
    virtual void Repaint() {}
};

// A sink that only keeps the lines in memory.
class TMemoryTraceSink : public TTraceSink {
public:
    void AppendLine(const std::string& line) override { fLines.push_back(line); }
    void ForEachLine(const std::function<void(const std::string&)>& f) const override
    {
        for (const auto& l : fLines)
            f(l);
    }
    std::vector<std::string> fLines;
};

// Shows an error line to the operator. It must return at once: a box that waited for
// a click would stop every request of every client until someone clicked.
using TAlertHandler = std::function<void(const std::string& line)>;

namespace trace_detail {
inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(std::string_view s) { return std::string(s); }
inline std::string ToText(const char* s) { return s ? s : ""; }
inline std::string ToText(char c) { return std::string(1, c); }
template <typename T,
          std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, char> &&
                               !std::is_same_v<T, bool>,
                           int> = 0>
std::string ToText(T v)
{
    return std::to_string(v);
}
} // namespace trace_detail

class TMessenger {
public:
    TMessenger();

    // One line from one to nine values (text or integers), joined by JoinValues.
    template <typename... A> void Mess(const A&... values)
    {
        static_assert(sizeof...(A) >= 1 && sizeof...(A) <= 9, "one to nine values");
        MessLine(JoinValues({trace_detail::ToText(values)...}));
    }
    // "---Warning---", the line, then Save.
    template <typename... A> void Warning(const A&... values)
    {
        static_assert(sizeof...(A) >= 1 && sizeof...(A) <= 9, "one to nine values");
        WarningLine(JoinValues({trace_detail::ToText(values)...}));
    }
    // An empty line, "----------ERROR----------", the line, Save, then the alert.
    template <typename... A> void Error(const A&... values)
    {
        static_assert(sizeof...(A) >= 1 && sizeof...(A) <= 9, "one to nine values");
        ErrorLine(JoinValues({trace_detail::ToText(values)...}));
    }

    // Rewrites "./trace.txt" with the whole trace, CR LF after each line, atomically.
    // Does nothing without a sink; a file that cannot be written is left as it was.
    void Save();
    // Repaints the sink at once; nothing without a sink.
    void Refresh();

    // The first value as it is, then each non-empty later value after one space.
    static std::string JoinValues(std::initializer_list<std::string> values);

    void SetSink(TTraceSink* sink) { fSink = sink; }
    TTraceSink* Sink() const { return fSink; }
    // Installs the alert handler; an empty handler restores the default (standard error).
    void SetAlertHandler(TAlertHandler handler);
    // Replaces the immediate save of warnings and errors, e.g. by one that batches saves;
    // an empty function restores the immediate Save.
    void SetSaveRequest(std::function<void()> request) { fSaveRequest = std::move(request); }

private:
    void MessLine(const std::string& line);
    void WarningLine(const std::string& line);
    void ErrorLine(const std::string& line);
    void RequestSave();

    TTraceSink* fSink = nullptr;
    TAlertHandler fAlert;
    std::function<void()> fSaveRequest;
};

extern TMessenger M;
