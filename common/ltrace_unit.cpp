// Trace messenger M: joins values into lines, feeds the sink, saves the trace file.
#include "common/ltrace_unit.h"

#include "common/lutils_unit.h"

#include <cstdio>

// The one messenger shared by every unit. It starts with no sink, so Mess lines are dropped until
// SetSink is called, and with the standard-error alert.
TMessenger M;

namespace {
void AlertToStandardError(const std::string& line)
{
    // Flushes so that the line is out before the caller continues.
    std::fprintf(stderr, "ERROR: %s\n", line.c_str());
    std::fflush(stderr);
}
} // namespace

TMessenger::TMessenger() : fAlert(AlertToStandardError) {}

std::string TMessenger::JoinValues(std::initializer_list<std::string> values)
{
    std::string line;
    bool first = true;
    // The first value is kept even when empty, and later empty values are skipped. For example
    // {"a","","b"} gives "a b", and {"","x"} gives " x".
    for (const auto& v : values) {
        if (first)
            line = v;
        else if (!v.empty())
            line.append(1, ' ').append(v);
        first = false;
    }
    return line;
}

void TMessenger::SetAlertHandler(TAlertHandler handler)
{
    // An empty handler is swapped for the default, so ErrorLine can always call fAlert.
    fAlert = handler ? std::move(handler) : TAlertHandler(AlertToStandardError);
}

void TMessenger::MessLine(const std::string& line)
{
    if (fSink)
        fSink->AppendLine(line);
}

void TMessenger::RequestSave()
{
    if (fSaveRequest)
        fSaveRequest();
    else
        Save();
}

void TMessenger::WarningLine(const std::string& line)
{
    MessLine("---Warning---");
    MessLine(line);
    RequestSave();
}

void TMessenger::ErrorLine(const std::string& line)
{
    MessLine("");
    MessLine("----------ERROR----------");
    MessLine(line);
    // The line is in the sink and its save is requested before the alert handler runs.
    RequestSave();
    fAlert(line);
}

void TMessenger::Save()
{
    if (!fSink)
        return;
    std::string text;
    // Every line, including the last, is followed by CR LF.
    fSink->ForEachLine([&text](const std::string& l) { text.append(l).append("\r\n"); });
    WriteFileAtomically(CONST_TRACE_FILENAME, text);
}

void TMessenger::Refresh()
{
    if (fSink)
        fSink->Repaint();
}
