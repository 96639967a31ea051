#pragma once

#include <QObject>
#include <QStringList>
#include <QThread>
#include <functional>

// One run of the bill-integration program for one bill and one device, on a thread of its own:
// the program is started with an argument list (never through a shell), waited for without a
// time limit, and its exit code handed to the main thread through a queued call. The worker
// touches neither the database nor any window; it frees itself when it has ended.
class TOkcThread : public QThread {
    Q_OBJECT
public:
    // Receives the exit code on the thread of the context object given to Create.
    using DoneHandler = std::function<void(int exitCode)>;

    // Creates the run and starts it at once. failureCode is the exit code reported when the program
    // cannot be started or does not end normally. onDone is not called when context is destroyed first.
    static TOkcThread* Create(const QString& program, const QStringList& arguments, int adisyonId,
                              const QString& cihazNo, int failureCode, QObject* context, DoneHandler onDone);

    const QString Program;
    const QStringList Arguments;
    const int AdisyonId;
    const QString CihazNo;
    const int FailureCode;

signals:
    void Done(int exitCode);

protected:
    void run() override;

private:
    TOkcThread(const QString& program, const QStringList& arguments, int adisyonId, const QString& cihazNo,
               int failureCode);
};
