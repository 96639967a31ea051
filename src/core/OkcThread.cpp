/*
 * Runs an external program to its end on a worker thread and reports one exit code. Create
 * connects the result handler and the self-deletion before it starts the thread; run then blocks
 * on the process and emits Done last.
 */
#include "OkcThread.h"

#include <QProcess>

TOkcThread::TOkcThread(const QString& program, const QStringList& arguments, int adisyonId,
                       const QString& cihazNo, int failureCode)
    : Program(program)
    , Arguments(arguments)
    , AdisyonId(adisyonId)
    , CihazNo(cihazNo)
    , FailureCode(failureCode) {}

TOkcThread* TOkcThread::Create(const QString& program, const QStringList& arguments, int adisyonId,
                               const QString& cihazNo, int failureCode, QObject* context,
                               DoneHandler onDone) {
    auto* thread = new TOkcThread(program, arguments, adisyonId, cihazNo, failureCode);
    connect(thread, &TOkcThread::Done, context, std::move(onDone), Qt::QueuedConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

void TOkcThread::run() {
    // Keeps the failure code unless the program both starts and exits normally, so a crash reports
    // it too.
    int exitCode = FailureCode;
    {
        // Built inside run so that it lives on the worker thread.
        QProcess process;
        // The program's output goes where ours goes: a pipe nobody reads could stall it.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(Program, Arguments);
        if (process.waitForStarted(-1)) {
            process.waitForFinished(-1);
            if (process.exitStatus() == QProcess::NormalExit)
                exitCode = process.exitCode();
        }
    }
    emit Done(exitCode);
}
