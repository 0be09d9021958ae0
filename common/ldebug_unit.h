// Call tracer: operations bracket their work with DeclareBegin/DeclareEnd and the
// "Class.Method" name. The hooks record and send nothing; they only name the operation.
#pragma once

#include <cstdint>
#include <string>

class TDebugManager {
public:
    // The program name, tracer address and port are accepted and not kept.
    TDebugManager(const std::string& ProgId = "", const std::string& DbgServIp = "",
                  int32_t DbgSrvPort = 0)
    {
        (void)ProgId;
        (void)DbgServIp;
        (void)DbgSrvPort;
    }
    void DeclareBegin(const std::string& ProcName) { (void)ProcName; }
    void DeclareEnd(const std::string& ProcName) { (void)ProcName; }
};

// The one call tracer; the main window gives it its program name at start-up.
inline TDebugManager DM;
