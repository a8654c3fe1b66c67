/*
 * Tests the seed entropy collector in two ways. SampleByte and ProgressAfterSample are checked
 * against tables, then a real EntropyCollector dialog is driven with synthetic mouse moves.
 * Collect queues timers so that, once exec() runs, "Continuar" is clicked and the moves are sent
 * to the popup from inside the popup's own modal loop, filling an Observed record on the way. The
 * collection tests then compare each SeedState byte with SampleByte of the same position and
 * index. This only works because PositionOf is deterministic, so the sent and expected positions
 * agree.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "crypto/SeedBuffer.h"
#include "seed/EntropyCollector.h"
#include "support/qt/Fakes.h"
#include "text/Cp1252.h"
#include "uikit/Text.h"

using namespace seed;
using namespace crypto;

namespace {

// Pointer positions of the synthetic movements, some outside the window and
// negative, as a real pointer can report while moving fast.
QPoint PositionOf(int n) {
    // Worked values: n = 1 gives (37 - 40, 53 - 25) = (-3, 28), and n = 40 gives (1480 % 1400 -
    // 40, 2120 % 900 - 25) = (40, 295). x stays in [-40, 1359] and y in [-25, 874].
    return QPoint((n * 37) % 1400 - 40, (n * 53) % 900 - 25);
}

void Move(QWidget* target, QPoint at) {
    // The event carries both the local position and its global mapping, with no button held, as a
    // plain pointer move.
    QMouseEvent event(QEvent::MouseMove, QPointF(at), target->mapToGlobal(QPointF(at)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event synchronously, so each move is sampled before the next one is
    // built and the counts seen at n == 1000 are exact.
    QApplication::sendEvent(target, &event);
}

// A snapshot taken while the popup is up, since it is gone once exec() returns. progressAt1000
// stays -1 when fewer than 1000 moves were made.
struct Observed {
    bool popupMaximized = false;
    bool popupOpenAt1000 = false;
    int progressAt1000 = -1;
    bool continueHidden = false;
    bool progressShown = false;
};

// Runs a collection: presses "Continuar", makes `moves` movements, then
// presses `finalKey` in the popup if it is still open.
int Collect(EntropyCollector& collector, int moves, Observed& seen,
            Qt::Key finalKey = Qt::Key_unknown) {
    // The outer timer first fires inside collector.exec(). It queues the inner timer and only then
    // clicks "Continuar", because the click blocks in the popup's modal loop and the inner timer
    // must already be pending to run there.
    QTimer::singleShot(0, &collector, [&] {
        // Runs inside the popup's modal loop, which "Continuar" starts.
        QTimer::singleShot(0, &collector, [&] {
            EntropyPopup* popup = collector.Popup();
            // Without a popup no moves are sent and seen keeps its defaults, which the caller's
            // checks then reject.
            if (popup == nullptr) {
                return;
            }
            auto* bar = collector.ControlAs<QProgressBar>(kIdProgress);
            seen.popupMaximized = popup->isMaximized();
            seen.continueHidden = !collector.Control(kIdContinue)->isVisible();
            seen.progressShown = bar->isVisible();
            for (int n = 1; n <= moves; ++n) {
                Move(popup, PositionOf(n));
                if (n == 1000) {
                    seen.progressAt1000 = bar->value();
                    seen.popupOpenAt1000 = popup->isVisible();
                }
            }
            // The key is sent only to an open popup; a collection that reached its sample count
            // has already closed it.
            if (finalKey != Qt::Key_unknown && popup->isVisible()) {
                QTest::keyClick(popup, finalKey);
            }
            // A collector left open after its popup has closed fails the
            // test instead of hanging it.
            QTimer::singleShot(2000, &collector, [&] { collector.done(-1); });
        });
        QTest::mouseClick(collector.ControlAs<QPushButton>(kIdContinue), Qt::LeftButton);
    });
    return collector.exec();
}

}  // namespace

class EntropyTest : public QObject {
    Q_OBJECT
  private slots:
    // The rows expect the low byte of x * 1000 + y + n. For example, (1, 2, 3) gives 1005, whose
    // low byte is 237 = 0xED, and (0, 255, 1) gives 256, which wraps to 0.
    void sampleByteArithmetic_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("expected");
        QTest::newRow("third sample at (1, 2)") << 1 << 2 << 3 << 0xED;
        QTest::newRow("origin, first") << 0 << 0 << 1 << 1;
        QTest::newRow("wraps at 256") << 0 << 255 << 1 << 0;
        // -4997 taken in two's complement keeps the low byte 123, so negative pointer positions
        // still give a byte.
        QTest::newRow("negative position") << -5 << -7 << 10 << ((-5000 - 7 + 10) & 0xFF);
        // 3,000,000,000 is past the int range but fits in 32-bit unsigned, so the expected value
        // is computed unsigned. 3e9 is a multiple of 256, which leaves 1031 & 0xFF = 7.
        QTest::newRow("large x wraps in 32 bits")
            << 3000000 << 7 << 1024 << int((3000000u * 1000u + 7u + 1024u) & 0xFFu);
    }
    void sampleByteArithmetic() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, n);
        QFETCH(int, expected);
        QCOMPARE(int(SampleByte(x, y, n)), expected);
    }

    void progressPositions() {
        // The table expects n / 10 at multiples of 10, capped at 100 (1010 and 1020 still give
        // 100), and -1 at the other sample counts, including 999 and 1024.
        const std::pair<int, int> cases[] = {{1, -1},     {9, -1},     {10, 1},
                                             {500, 50},   {999, -1},   {1000, 100},
                                             {1010, 100}, {1020, 100}, {1024, -1}};
        for (const auto& [n, position] : cases) {
            QCOMPARE(ProgressAfterSample(n), position);
        }
    }

    void explanationTexts() {
        SeedState state;
        EntropyCollector collector(nullptr, kSeedSize, state);
        QCOMPARE(collector.windowTitle(), uikit::ToQt("Generación de Números Aleatorios"_w));
        QStringList labels;
        for (const QLabel* label : collector.findChildren<QLabel*>()) {
            labels << label->text();
        }
        QVERIFY(labels.contains(QString::fromUtf8("1. Oprima el botón Continuar.")));
        QVERIFY(labels.contains(QString::fromUtf8("mensaje de finalización del proceso.")));
        QCOMPARE(collector.ControlAs<QPushButton>(kIdContinue)->text(),
                 QStringLiteral("Continuar"));
        // The bar starts hidden and the button shown; Collect later records the reverse once
        // "Continuar" has been pressed.
        QVERIFY(collector.ControlAs<QProgressBar>(kIdProgress)->isHidden());
        QVERIFY(!collector.Control(kIdContinue)->isHidden());
    }

    void fullCollectionFillsEveryByte() {
        SeedState state;
        state.Prepare();
        EntropyCollector collector(nullptr, kSeedSize, state);
        Observed seen;
        // Exactly kSeedSize moves and no final key, so the collection must end by itself.
        QCOMPARE(Collect(collector, kSeedSize, seen), kResultCompleted);

        QVERIFY(seen.popupMaximized);
        QVERIFY(seen.continueHidden);
        QVERIFY(seen.progressShown);
        QCOMPARE(seen.progressAt1000, 100);  // full at 1000 ...
        QVERIFY(seen.popupOpenAt1000);       // ... but open until 1024
        QVERIFY(!collector.isVisible());
        QCOMPARE(collector.Popup(), nullptr);
        QVERIFY(!state.truncated);
        // Samples are counted from 1, so sample n lands in bytes[n - 1].
        for (int n = 1; n <= kSeedSize; ++n) {
            const QPoint at = PositionOf(n);
            QCOMPARE(int(state.bytes[n - 1]), int(SampleByte(at.x(), at.y(), n)));
        }
    }

    void movementsAfterTheLimitAreNotStored() {
        // Moves that reach the popup after its last sample must not write past
        // the buffer or count.
        SeedState state;
        state.Prepare();
        EntropyCollector collector(nullptr, kSeedSize, state);
        Observed seen;
        // Fifty moves are sent after the sample that completes the collection.
        QCOMPARE(Collect(collector, kSeedSize + 50, seen), kResultCompleted);
        QVERIFY(!state.truncated);
        const QPoint last = PositionOf(kSeedSize);
        QCOMPARE(int(state.bytes[kSeedSize - 1]), int(SampleByte(last.x(), last.y(), kSeedSize)));
    }

    void moreSamplesThanTheBufferStillComplete() {
        SeedState state;
        state.Prepare();
        // The collector is asked for 76 more samples than the buffer holds; it must still complete
        // without marking the state truncated.
        EntropyCollector collector(nullptr, kSeedSize + 76, state);
        Observed seen;
        QCOMPARE(Collect(collector, kSeedSize + 76, seen), kResultCompleted);
        QVERIFY(!state.truncated);
        const QPoint last = PositionOf(kSeedSize);
        // The last byte in the buffer must be sample kSeedSize, so the samples past the buffer did
        // not overwrite it.
        QCOMPARE(int(state.bytes[kSeedSize - 1]), int(SampleByte(last.x(), last.y(), kSeedSize)));
    }

    void earlyEndTruncates_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void earlyEndTruncates() {
        QFETCH(int, key);
        SeedState state;
        state.Prepare();
        EntropyCollector collector(nullptr, kSeedSize, state);
        Observed seen;
        // Both Escape and Return, pressed after 500 moves, end the collection as cancelled rather
        // than completed.
        QCOMPARE(Collect(collector, 500, seen, static_cast<Qt::Key>(key)), kResultCancelled);
        QVERIFY(!collector.isVisible());
        QVERIFY(state.truncated);
        // 500 samples give 50, matching the progress table.
        QCOMPARE(collector.ControlAs<QProgressBar>(kIdProgress)->value(), 50);
        for (int n = 1; n <= 500; ++n) {
            const QPoint at = PositionOf(n);
            QCOMPARE(int(state.bytes[n - 1]), int(SampleByte(at.x(), at.y(), n)));
        }
        // Every byte past the 500 samples taken is expected still to be 0.
        for (int i = 500; i < kSeedSize; ++i) {
            QCOMPARE(int(state.bytes[i]), 0);
        }
    }

    // The popup shows what to do and how far along the user is, drawn by the
    // popup itself: no child widget sits between it and the mouse.
    void popupDrawsInstructionAndProgress() {
        SeedState seed;
        seed.Prepare();
        EntropyCollector collector(nullptr, kSeedSize, seed);
        // The popup is built directly, with no "Continuar", so it can be inspected and fed moves
        // without a modal loop.
        EntropyPopup popup(collector, kSeedSize);
        QVERIFY(popup.findChildren<QWidget*>().isEmpty());
        const std::string_view instruction = EntropyPopup::Instruction();
        QVERIFY(!instruction.empty());
        QVERIFY(instruction.find('\n') == std::string_view::npos);

        // A fixed size gives grab() a known, non-empty area to draw into.
        popup.resize(1200, 700);
        const QImage atStart = popup.grab().toImage();
        QSet<QRgb> colours;
        // Every second pixel in each direction is sampled. More than two distinct colours means
        // text or progress was painted over the background.
        for (int y = 0; y < atStart.height(); y += 2) {
            for (int x = 0; x < atStart.width(); x += 2) {
                colours.insert(atStart.pixel(x, y));
            }
        }
        QVERIFY2(colours.size() > 2, "the popup is an empty window");

        // Movements over the middle, where the text is, are counted too.
        const QPoint middle = popup.rect().center();
        for (int n = 1; n <= 500; ++n) {
            // The offsets n % 7 and n % 5 keep successive points different: n = 1 adds (1, 1) and
            // n = 7 adds (0, 2).
            Move(&popup, middle + QPoint(n % 7, n % 5));
        }
        QCOMPARE(popup.SampleCount(), 500);
        QCOMPARE(collector.Progress(), 50);
        QVERIFY(popup.grab().toImage() != atStart);
    }

    void escapeBeforeContinueLeavesFlagAsPrepared() {
        SeedState state;
        state.Prepare();
        EntropyCollector collector(nullptr, kSeedSize, state);
        // Escape goes to the collector dialog itself before "Continuar", so no popup is ever
        // created.
        QTimer::singleShot(0, &collector, [&] { QTest::keyClick(&collector, Qt::Key_Escape); });
        QCOMPARE(collector.exec(), kResultCancelled);
        QVERIFY(state.truncated);
        QCOMPARE(collector.Popup(), nullptr);
    }
};

QTEST_MAIN(EntropyTest)
#include "tst_entropy.moc"
