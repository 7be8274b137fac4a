// One running copy per user and data folder: a second copy asks the first to come to the
// front and ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace lumenar::app {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);

    // True when another copy answered and was asked to come to the front.
    bool raiseRunningCopy();
    // Starts answering later copies. Call once this copy is going to run.
    bool listen();

signals:
    void raiseRequested();

private:
    QString m_name;
    QLocalServer* m_server = nullptr;
};

} // namespace lumenar::app
