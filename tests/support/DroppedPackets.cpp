#include "DroppedPackets.h"

#include <QProcess>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace {

// Runs iptables on a rule of the INPUT chain ("-I" adds it first, "-D" removes it); true when
// it did. "-w" waits for other programs' changes to the tables.
bool iptables(const char* action, const QStringList& rule, QString* output = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("iptables"),
                  QStringList{QStringLiteral("-w"), QLatin1String(action), QStringLiteral("INPUT")} + rule);
    const bool done = process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
                      process.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()) + process.errorString();
    return done;
}

} // namespace

bool DroppedPackets::possible() {
    return geteuid() == 0;
}

DroppedPackets::DroppedPackets(quint16 port) {
    // Both directions are dropped as they arrive on the loopback interface, so that neither side's
    // sending fails: each only waits, as across a pulled cable.
    for (const char* side : {"--dport", "--sport"}) {
        const QStringList rule = QStringLiteral("-i lo -p tcp %1 %2 -m comment --comment tezgo-test -j DROP")
                                     .arg(QLatin1String(side))
                                     .arg(port)
                                     .split(u' ');
        QString output;
        if (!iptables("-I", rule, &output)) {
            removeRules();
            throw std::runtime_error("iptables refused the rule: " + output.toStdString());
        }
        rules_.append(rule);
    }
}

DroppedPackets::~DroppedPackets() {
    removeRules();
}

void DroppedPackets::removeRules() {
    for (const QStringList& rule : std::exchange(rules_, {}))
        iptables("-D", rule);
}
