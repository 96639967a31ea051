#pragma once

#include <QLibrary>
#include <QString>

namespace device {

// A shared library of an outside component, loaded by path, whose C exports are looked up by
// name. Once loaded it stays loaded until the program ends. Errors are Turkish texts.
class SharedLibrary {
public:
    enum class Load { Loaded, NotFound, Invalid };

    // NotFound: no file at path; Invalid: a file that cannot be loaded as a library.
    Load load(const QString& path);
    bool isLoaded() const { return library_.isLoaded(); }

    // The export named name, or nullptr with errorText() naming what is missing.
    QFunctionPointer resolve(const char* name);
    template <typename Function> Function function(const char* name) {
        return reinterpret_cast<Function>(resolve(name));
    }

    const QString& errorText() const { return error_; }

private:
    QLibrary library_;
    QString error_;
};

} // namespace device
