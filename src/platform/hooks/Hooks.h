#pragma once

#include <QHash>
#include <QString>
#include <utility>

// The one way a lower layer reaches the layers above it.
//
// A hook is a type that names the function it carries:
//
//     struct TLinePriceChangeHook { using Function = std::function<void(TDM&, const TBilgiler&, int)>; };
//
// The layer above installs it for a scope with hooks::Install, which puts back whatever was
// installed before when it ends (the program installs for its whole run, a test for one case);
// the layer below asks hooks::get. A hook may also be keyed by a name (the windows of the menu),
// each key installed and restored on its own. Main thread only.
namespace hooks {

namespace detail {
template <typename Hook> QHash<QString, typename Hook::Function>& table() {
    static QHash<QString, typename Hook::Function> installed;
    return installed;
}
} // namespace detail

// The installed function, or an empty one.
template <typename Hook> typename Hook::Function get(const QString& key = {}) {
    return detail::table<Hook>().value(key);
}

template <typename Hook> bool installed(const QString& key = {}) {
    return bool(detail::table<Hook>().value(key));
}

template <typename Hook> class Install {
public:
    explicit Install(typename Hook::Function function)
        : Install(QString(), std::move(function)) {}
    Install(const QString& key, typename Hook::Function function)
        : key_(key) {
        auto& table = detail::table<Hook>();
        previous_ = table.value(key_);
        table.insert(key_, std::move(function));
    }
    ~Install() {
        auto& table = detail::table<Hook>();
        if (previous_)
            table.insert(key_, std::move(previous_));
        else
            table.remove(key_);
    }
    Install(const Install&) = delete;
    Install& operator=(const Install&) = delete;

private:
    QString key_;
    typename Hook::Function previous_;
};

} // namespace hooks
