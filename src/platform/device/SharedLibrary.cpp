/*
 * Loads an outside library and looks up its exports; load() has to succeed before resolve() can
 * find anything. Both clear the error text first, so it speaks only of the latest call.
 */
#include "SharedLibrary.h"

#include <QDebug>
#include <QFileInfo>

namespace device {

SharedLibrary::Load SharedLibrary::load(const QString& path) {
    error_.clear();
    library_.setFileName(path);
    if (library_.load()) {
        qDebug().noquote() << "Kütüphane yüklendi:" << library_.fileName();
        return Load::Loaded;
    }
    // Asked only after a failed load, because QLibrary also finds a library whose suffix is
    // missing from path.
    const bool exists = QFileInfo::exists(path);
    error_ = exists ? QStringLiteral("Kütüphane yüklenemedi: %1 (%2)").arg(path, library_.errorString())
                    : QStringLiteral("Kütüphane bulunamadı: %1").arg(path);
    qWarning().noquote() << error_;
    return exists ? Load::Invalid : Load::NotFound;
}

QFunctionPointer SharedLibrary::resolve(const char* name) {
    error_.clear();
    // QLibrary::resolve() would try to load the file by itself; the check keeps a lookup from
    // doing so.
    const QFunctionPointer function = library_.isLoaded() ? library_.resolve(name) : nullptr;
    if (!function)
        error_ = QStringLiteral("Kütüphanede %1 bulunamadı: %2")
                     .arg(QString::fromLatin1(name), library_.fileName());
    return function;
}

} // namespace device
