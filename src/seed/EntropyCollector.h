// Mouse-movement seed collection: an explanation window with "Continuar" and
// a progress bar, and a maximised popup that counts the mouse movements.
//
//     crypto::SharedSeed().Prepare();
//     seed::EntropyCollector collector(nullptr, crypto::kSeedSize);
//     collector.exec();
//     if (crypto::SharedSeed().truncated) { ... the collection was cut short ... }
#pragma once

#include <string_view>

#include "crypto/SeedBuffer.h"
#include "uikit/Dialog.h"

class QProgressBar;
class QPushButton;

namespace seed {

inline constexpr int kIdContinue = 1025;
inline constexpr int kIdProgress = 1016;
inline constexpr int kResultCompleted = 1;
inline constexpr int kResultCancelled = 2;

class EntropyPopup;

class EntropyCollector : public uikit::Dialog {
    Q_OBJECT
  public:
    EntropyCollector(QWidget* owner, int samplesRequested,
                     crypto::SeedState& seed = crypto::SharedSeed());

    // Stores sample n (from 1) taken at (x, y) and advances the progress bar.
    void StoreSample(int x, int y, int n);

    int SamplesRequested() const { return samplesRequested_; }
    // The position of the progress bar, 0 to 100.
    int Progress() const;
    crypto::SeedState& Seed() { return seed_; }
    // The popup while it runs (for tests); nullptr otherwise.
    EntropyPopup* Popup() const { return popup_; }

    void reject() override { done(kResultCancelled); }

  private:
    void OnContinue();

    int samplesRequested_;
    crypto::SeedState& seed_;
    QPushButton* continueButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    EntropyPopup* popup_ = nullptr;
    bool completed_ = false;
};

class EntropyPopup : public uikit::Dialog {
    Q_OBJECT
  public:
    EntropyPopup(EntropyCollector& owner, int sampleLimit);
    // Sets the owner's truncation flag: true when fewer samples than the
    // limit were taken.
    ~EntropyPopup() override;

    int SampleCount() const { return count_; }

    // The one line of instruction that the popup draws.
    static std::string_view Instruction();

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The popup draws its instruction and the progress itself: a child
    // widget would take the mouse movements it sits under.
    void paintEvent(QPaintEvent* event) override;

  private:
    EntropyCollector& owner_;
    int limit_;
    int count_ = 0;
    int shownProgress_ = 0;
};

}  // namespace seed
