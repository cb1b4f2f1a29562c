/*
 * Adapts a NoteList to Qt's list model by registering as its listener and turning each document
 * notification into the matching begin/end row signals or dataChanged. m_rows holds the count the
 * views were last told of and is updated between each begin and end call. data() answers the
 * display text, the note line and loop flags derived from the list's LoopMarks.
 */
#include "ui/NoteListModel.h"

namespace sev {

NoteListModel::NoteListModel(NoteList &list, QObject *parent)
    : QAbstractListModel(parent), m_list(list), m_rows(int(list.visibleCount()))
{
    // Registering in the constructor and removing in the destructor keeps the list from notifying
    // a destroyed model.
    m_list.addListener(this);
}

NoteListModel::~NoteListModel()
{
    m_list.removeListener(this);
}

int NoteListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant NoteListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    // Both counts are checked because during a change the document may already hold fewer lines
    // than m_rows.
    if (!index.isValid() || row < 0 || row >= m_rows || row >= m_list.visibleCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_list.displayLine(row);
    case NoteLineRole:
        // Visible rows past count() have a display line but no note line, so they give an invalid
        // variant.
        return row < m_list.count() ? QVariant(m_list.noteLine(row)) : QVariant();
    case LoopMarkRole: {
        const LoopMarks &marks = m_list.marks();
        if (!marks.any())
            return 0;
        // The looped passage is computed again for every row asked.
        const Passage passage = loopPassage(marks, m_list.count());
        int flags = row >= passage.first && row <= passage.last ? InLoop : 0;
        if (row == marks.start)
            flags |= LoopStart;
        if (row == marks.end)
            flags |= LoopEnd;
        return flags;
    }
    default:
        return {};
    }
}

Qt::ItemFlags NoteListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

void NoteListModel::listReset()
{
    beginResetModel();
    m_rows = int(m_list.visibleCount());
    endResetModel();
}

void NoteListModel::rowsAppended(qsizetype first, qsizetype count)
{
    if (count <= 0)
        return;
    // For example, first 10 and count 3 announces rows 10 to 12.
    beginInsertRows({}, int(first), int(first + count - 1));
    m_rows = int(m_list.visibleCount());
    endInsertRows();
}

void NoteListModel::rowChanged(qsizetype row)
{
    const QModelIndex i = index(int(row));
    // Only the text roles change; loop flags are refreshed through marksChanged.
    emit dataChanged(i, i, {Qt::DisplayRole, NoteLineRole});
}

void NoteListModel::rowRemoved(qsizetype row)
{
    beginRemoveRows({}, int(row), int(row));
    m_rows = int(m_list.visibleCount());
    endRemoveRows();
}

void NoteListModel::rowInserted(qsizetype row)
{
    beginInsertRows({}, int(row), int(row));
    m_rows = int(m_list.visibleCount());
    endInsertRows();
}

void NoteListModel::rowsRemoved(qsizetype first, qsizetype count)
{
    if (count <= 0)
        return;
    beginRemoveRows({}, int(first), int(first + count - 1));
    m_rows = int(m_list.visibleCount());
    endRemoveRows();
}

void NoteListModel::marksChanged()
{
    // Marks can change which rows fall inside the passage anywhere, so the whole range is
    // refreshed; an empty list is skipped.
    if (m_rows > 0)
        emit dataChanged(index(0), index(m_rows - 1), {LoopMarkRole});
}

} // namespace sev
