// Takes the place of the desktop's handlers for web, mail and file links
// while it lives, so that labels' links are recorded instead of opened.
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace skintest {

class ShellRecorder : public QObject {
    Q_OBJECT
public:
    ShellRecorder();
    ~ShellRecorder() override;

    QStringList opened; // every address handed over, in order

public slots:
    void open(const QUrl& url);
};

} // namespace skintest
