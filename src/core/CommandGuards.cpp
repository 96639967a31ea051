/*
 * Builds the checks that commands run first, each returning true to let the command go on.
 */
#include "CommandGuards.h"

#include "DMUnit.h"
#include "shared/STDTipler.h"

namespace guards {

command::Guard right(TDM& dm, const QString& form, const QString& right) {
    // The right is looked up at each call, not when the guard is made; dm is held by reference and
    // must outlive the guard.
    return [&dm, form, right] {
        if (dm.HasRight(form, right))
            return true;
        TDM::Info(NoRightMessage);
        return false;
    };
}

command::Guard cash(const TBilgiler& bilgiler) {
    return [&bilgiler] {
        if (bilgiler.KasaYetkisi)
            return true;
        TDM::Info(QStringLiteral("Kasa yetkiniz bulunmamaktadir."));
        return false;
    };
}

command::Guard admin(TDM& dm) {
    return [&dm] { return dm.AdminPassword(); };
}

} // namespace guards
