// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/my_list_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

// Puts index-and-string calls over a Qt list widget and tells the operator's selection changes
// from the program's. The mouse and key handlers raise m_operatorInput around the base class call;
// itemSelectionChanged fires inside that call, and reportSelectionChange passes it on only while
// the flag is up. Changes made by code outside those handlers find the flag down and stay silent.
CMyListBox::CMyListBox(QWidget* parent) : HoldListenControl<QListWidget>(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, &CMyListBox::reportSelectionChange);
}

void CMyListBox::InsertString(int index, const std::string& line) {
    insertItem(index, QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
}

int CMyListBox::GetCount() const {
    return count();
}

std::string CMyListBox::GetText(int index) const {
    const QListWidgetItem* entry = item(index);
    if (entry == nullptr) {
        return {};
    }
    // Turns each character back into the byte InsertString was given, so 0xE9 comes back as 0xE9.
    return entry->text().toLatin1().toStdString();
}

int CMyListBox::GetCurSel() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void CMyListBox::SetCurSel(int index) {
    if (index < 0 || index >= count()) {
        clearSelection();
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

int CMyListBox::DeleteString(int index) {
    if (index < 0 || index >= count()) {
        return -1;
    }
    // takeItem hands the entry over to the caller, so it must be deleted here.
    delete takeItem(index);
    return count();
}

void CMyListBox::reportSelectionChange() {
    if (m_operatorInput) {
        emit selectionChangedByUser();
    }
}

void CMyListBox::mousePressEvent(QMouseEvent* event) {
    m_operatorInput = true;
    HoldListenControl<QListWidget>::mousePressEvent(event);
    m_operatorInput = false;
}

void CMyListBox::mouseMoveEvent(QMouseEvent* event) {
    m_operatorInput = true;
    HoldListenControl<QListWidget>::mouseMoveEvent(event);
    m_operatorInput = false;
}

void CMyListBox::keyPressEvent(QKeyEvent* event) {
    m_operatorInput = true;
    HoldListenControl<QListWidget>::keyPressEvent(event);
    m_operatorInput = false;
}

void CMyListBox::focusInEvent(QFocusEvent* event) {
    // The base class goes first, so listeners find the widget's own focus handling done.
    HoldListenControl<QListWidget>::focusInEvent(event);
    emit focusGained();
}

void CMyListBox::focusOutEvent(QFocusEvent* event) {
    HoldListenControl<QListWidget>::focusOutEvent(event);
    emit focusLost();
}
