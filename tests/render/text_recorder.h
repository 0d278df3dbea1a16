// A paint device that keeps each piece of text drawn on it, where and how
// wide: the documents' tests check that no word is cut or lost.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>
#include <QTransform>
#include <climits>
#include <vector>

namespace vek::test {

// A paint device that keeps where each piece of text is drawn and how wide it is.
class TextRecorder : public QPaintDevice {
public:
    struct Item {
        QRectF box;
        QString text;
    };
    std::vector<Item> items;

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight: return 2000;
        case PdmWidthMM:
        case PdmHeightMM: return 2000 * 254 / 720;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 72;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder& to) : QPaintEngine(AllFeatures), to_(to) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& s) override
        {
            if (s.state() & DirtyTransform) transform_ = s.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& t) override
        {
            to_.items.push_back(
                {transform_.mapRect(QRectF(p.x(), p.y() - t.ascent(), t.width(), t.ascent() + t.descent())), t.text()});
        }
        Type type() const override { return User; }

    private:
        TextRecorder& to_;
        QTransform transform_;
    };
    mutable Engine engine_{*this};
};

}  // namespace vek::test
