// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/freq_entry.h"
#include "controls/my_button.h"
#include "controls/my_combo_box.h"
#include "controls/my_spin.h"
#include "controls/my_spin_button.h"
#include "ui/station_list_box.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

// The main window's controls by name, in the order the exchange binds them. The window is built
// on them, and tests and the bench reach a control through these names rather than its ID.
struct MainWindowControls {
    CMyButton<QPushButton> m_btnVfo;
    CMyButton<QPushButton> m_btnAEqualsB;
    CMyButton<QCheckBox> m_chkNarrow;
    CMySpin m_spinMemory;
    StationListBox m_lstStations;
    CMyButton<QRadioButton> m_rbSimplex;
    CMyButton<QCheckBox> m_chkSatTrack;
    CMyButton<QCheckBox> m_chkSplit;
    CMyButton<QRadioButton> m_rbMinus500;
    CMyButton<QRadioButton> m_rbMinus100;
    CMyButton<QRadioButton> m_rbOther;
    CMyButton<QRadioButton> m_rbPlus600;
    CMyButton<QRadioButton> m_rbMinus600;
    CMyButton<QPushButton> m_btnDelete;
    CMyButton<QPushButton> m_btnQuit;
    CMyButton<QPushButton> m_btnAdd;
    // The mode buttons look like push buttons: checkable, one exclusive group.
    CMyButton<QPushButton> m_rbRtty;
    CMyButton<QPushButton> m_rbCw;
    CMyButton<QPushButton> m_rbWfm;
    CMyButton<QPushButton> m_rbFm;
    CMyButton<QPushButton> m_rbAm;
    CMyButton<QPushButton> m_rbLsb;
    CMyButton<QPushButton> m_rbUsb;
    CMyComboBox m_cmbStep;
    CFreqEntry m_edtMemory;
    CFreqEntry m_edtFrequency;
    CMySpinButton m_spinFrequency;
};
