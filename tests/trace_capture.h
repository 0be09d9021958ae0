// Captures what the trace messenger emits during a test: lines and alerts.
#pragma once

#include "common/ltrace_unit.h"

#include <algorithm>
#include <string>
#include <vector>

class TraceCapture {
public:
    TraceCapture()
    {
        M.SetSink(&fSink);
        M.SetAlertHandler([this](const std::string& l) { fAlerts.push_back(l); });
        M.SetSaveRequest([] {}); // tests that capture do not write ./trace.txt
    }
    ~TraceCapture()
    {
        M.SetSink(nullptr);
        M.SetAlertHandler(nullptr);
        M.SetSaveRequest(nullptr);
    }
    const std::vector<std::string>& Lines() const { return fSink.fLines; }
    const std::vector<std::string>& Alerts() const { return fAlerts; }
    bool Has(const std::string& line) const
    {
        return std::find(Lines().begin(), Lines().end(), line) != Lines().end();
    }
    void Clear()
    {
        fSink.fLines.clear();
        fAlerts.clear();
    }

private:
    TMemoryTraceSink fSink;
    std::vector<std::string> fAlerts;
};
