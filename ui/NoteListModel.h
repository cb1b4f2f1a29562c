#pragma once
// A Qt list model over the visible list of a NoteList: row i shows display
// line i; NoteLineRole gives the numeric line, LoopMarkRole how the line
// stands to the looped passage (LoopMark flags). It forwards the document's
// change notifications, so any Qt view (and NoteListView) follows it.
#include "document/NoteList.h"

#include <QAbstractListModel>

namespace sev {

class NoteListModel final : public QAbstractListModel, private NoteListListener {
    Q_OBJECT
public:
    enum Roles { NoteLineRole = Qt::UserRole + 1, LoopMarkRole };
    // Flags of LoopMarkRole: the marked start and end lines, and the lines a
    // loop plays while any mark is set.
    enum LoopMark { LoopStart = 1, LoopEnd = 2, InLoop = 4 };

    explicit NoteListModel(NoteList &list, QObject *parent = nullptr);
    ~NoteListModel() override;

    NoteList &noteList() const { return m_list; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void listReset() override;
    void rowsAppended(qsizetype first, qsizetype count) override;
    void rowChanged(qsizetype row) override;
    void rowRemoved(qsizetype row) override;
    void rowInserted(qsizetype row) override;
    void rowsRemoved(qsizetype first, qsizetype count) override;
    void marksChanged() override;

    NoteList &m_list;
    // The row count the views were told of. The document has changed
    // already when it tells us, so the count moves between begin and end.
    int m_rows = 0;
};

} // namespace sev
