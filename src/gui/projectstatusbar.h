#pragma once

#include <QStatusBar>
#include <QString>

class QLabel;
class ScreeningHistory;

// The line at the bottom of the main window that keeps the project in sight:
// the project file's name (or "Not saved"), a mark while there are unsaved
// changes, and the knowledge base's folder. It follows every step, save,
// open, Undo and Redo; each part is a label that screen readers read whole,
// and a long one is shortened in the middle on screen.
class ProjectStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit ProjectStatusBar(ScreeningHistory &history, QWidget *parent = nullptr);

    // Whether the knowledge base is the one installed with the program, which
    // the line then says.
    void setKnowledgeBaseInstalled(bool installed);

    // The texts as they read now: the project, the unsaved mark (empty when
    // everything is saved), the knowledge base.
    QString projectText() const;
    QString unsavedText() const;
    QString knowledgeBaseText() const;

    // Reads the form and the project commands again.
    void refresh();

private:
    ScreeningHistory &m_history;
    QLabel *m_project;
    QLabel *m_unsaved;
    QLabel *m_knowledgeBase;
    bool m_installed = false;
};
