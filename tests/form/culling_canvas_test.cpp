#include "form/culling_canvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

#include "files/appearance_settings.h"
#include "form/form_export.h"
#include "form/painter_canvas.h"
#include "image_match.h"

namespace pko {
namespace {

// Every field full to its capacity with wide, tall letters: the most any text can cover.
OrderRecord FullOrder() {
    OrderRecord record;
    for (std::size_t index = 0; index < kOrderFieldCount; ++index) {
        std::string text(kOrderFieldLayout[index].capacity, '\xc6');  // Ж
        text.front() = '\xc9';                                        // Й
        text.back() = '\xd9';                                         // Щ
        record.AssignField(index, text);
    }
    return record;
}

// Cut into tiles of odd sizes, so that their edges cross texts, frames and the rotated cut
// line everywhere, each tile painted through the culling canvas shows what the whole paint
// shows there.
TEST(CullingCanvasTest, APartOfTheFormPaintsAsTheWholeFormShowsIt) {
    const FormAppearance appearance{700, 1000, Color{0, 0, 128}};
    for (const OrderRecord& record : {OrderRecord{}, FullOrder()}) {
        const QImage whole = RenderScreenForm(record, appearance);
        QImage tiles(whole.size(), QImage::Format_RGB32);
        tiles.fill(Qt::white);
        constexpr int kWidth = 37;
        constexpr int kHeight = 23;
        for (int top = 0; top < whole.height(); top += kHeight) {
            for (int left = 0; left < whole.width(); left += kWidth) {
                QPainter painter(&tiles);
                painter.setClipRect(left, top, kWidth, kHeight);
                PainterCanvas canvas(painter);
                CullingCanvas culled(canvas, {left, top, left + kWidth, top + kHeight});
                PaintScreenForm(culled, record, appearance);
            }
        }
        ASSERT_TRUE(test::ImagesMatch(tiles, whole));
    }
}

}  // namespace
}  // namespace pko
