#pragma once
// The five-star window "五星做号": a declaration of its sixteen slots on the
// generation-window kit. Every rule (slots, tolerance, marks, list renewal,
// field checks) lives in engines/five_star.h.

#include "core/generation/engines/five_star.h"
#include "gui/generation/generation_window.h"

#include <array>
#include <memory>

using Frm5XingEnv = GenerationEnv;

class Frm5Xing : public GenerationWindow
{
    Q_OBJECT

public:
    Frm5Xing(const GenerationEnv &env, QWidget *owner = nullptr);
    ~Frm5Xing() override;

    void UpdateJiangHao() override;
    void RefreshRongCuo() override;
    void MarkTiaoJian() override;
    void StartZhuoHao() override;

    // The controls as they hold the conditions now.
    FiveStar::Conditions CurrentConditions() const;
    TiaoJian5Xing &record() { return records().five; }

    // Length of the pause after the list renewal (one second; tests may shorten it).
    void setRenewalPauseMs(int ms) { m_pauseMs = ms; }

    BaseSetField *baseSetField() const { return m_c.baseSet; }
    BaseSetField *recentNumbersField() const { return m_c.recent; }
    ToggleRow *positionRow(int position) const { return m_c.killRows[static_cast<std::size_t>(position)]; }

protected:
    void clearAllConditions() override;
    QJsonObject schemeObject() const override;
    QString applyScheme(const QJsonObject &scheme) override;
    void renewLists() override;

private:
    void build();
    void onBaseSetChanged();
    void openPicker(int slot);
    void openSignaturePicker(bool difference);
    void openSignatureViewer(bool difference);
    void clearSignatures(bool difference);
    void loadRecentNumbers();
    void applyConditions(const FiveStar::Conditions &c);
    FiveDigitLookup *lookup();

    std::unique_ptr<FiveDigitLookup> m_ownLookup;
    int m_pauseMs = 1000;

    StarControls m_c;  // RichTextBox3, FlatEdit1 .. FlatEdit15, RichTextBox2

    QSpinBox *m_recentPeriods = nullptr;// FlatEdit8
    QPushButton *m_load = nullptr;      // "加载"
};
