// A log: the text file name + ".log" in the current directory, opened, appended to and closed for
// every line, so nothing stays open between lines.
#pragma once

#include "platform/Types.h"

namespace Engine {

class iLog {
public:
    virtual void printf(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual void printf(const wchar_t* format, ...) = 0;
    virtual ~iLog() = default;
};

class cLog : public iLog {
public:
    // Opens the file (emptied first when truncate is set, else appended to) and writes the header:
    // "\n", mm/dd/yy, " - ", hh:mm:ss, a blank and 56 hyphens.
    cLog(const String& init_file_name, Bool truncate);
    ~cLog() override = default;

    // One line: "[" hour ":" minute ":" second "-" counter "]\t" message "\n", where the counter is
    // shared by every log of the process. Messages of any length are written whole.
    void printf(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void printf(const wchar_t* format, ...) override;

    const String& getFileName() const { return m_fileName; }

private:
    void writeLine(const std::string& utf8Message);

    String m_fileName;
};

} // namespace Engine
