/*
 * Publishes TForm's resource properties: each builder call binds a streamed name to a getter and
 * setter on the form, and Creatable lets form reading construct a TForm. The enum properties read
 * and write identifiers through the tables in TCustomForm.cpp, and the trailing value given for
 * each matches that field's initial value in TCustomForm.
 */
#include "platform/controls/TForm.h"

#include "platform/controls/TControlScrollBar.h"
#include "platform/graphics/TFont.h"

const TClassInfo& TForm::StaticClassInfo()
{
    using F = TForm;
    // Built once on the first call; later calls return the same static table.
    static const TClassInfo info =
        TClassBuilder<F>("TForm", TCustomForm::StaticClassInfo())
            .Creatable()
            .Object("HorzScrollBar", [](F& f) { return f.HorzScrollBar(); })
            .Object("VertScrollBar", [](F& f) { return f.VertScrollBar(); })
            .Publish("BiDiMode")
            .Enum(
                "BorderStyle", BorderStyleIdents(), &F::BorderStyle,
                [](F& f, std::int64_t v) { f.SetBorderStyle(static_cast<TFormBorderStyle>(v)); }, bsSizeable)
            .Publish("Caption")
            .Int("ClientHeight", &F::ClientHeight, [](F& f, std::int64_t v) { f.SetClientHeight(static_cast<int>(v)); })
            .Int("ClientWidth", &F::ClientWidth, [](F& f, std::int64_t v) { f.SetClientWidth(static_cast<int>(v)); })
            .Publish("Color", "Constraints", "Font")
            .Enum(
                "FormStyle", FormStyleIdents(), &F::FormStyle,
                [](F& f, std::int64_t v) { f.SetFormStyle(static_cast<TFormStyle>(v)); }, fsNormal)
            .Bool("OldCreateOrder", &F::OldCreateOrder, [](F& f, std::int64_t v) { f.SetOldCreateOrder(v != 0); })
            .Publish("ParentBiDiMode")
            .Enum(
                "Position", PositionIdents(), &F::Position,
                [](F& f, std::int64_t v) { f.SetPosition(static_cast<TPosition>(v)); }, poDesigned)
            .Publish("ShowHint")
            .Event<TNotifyEvent>("OnActivate", &F::OnActivate)
            .Event<TNotifyEvent>("OnDeactivate", &F::OnDeactivate)
            .Int("PixelsPerInch", &F::PixelsPerInch,
                [](F& f, std::int64_t v) { f.SetPixelsPerInch(static_cast<int>(v)); })
            .Int("TextHeight", &F::TextHeight, [](F& f, std::int64_t v) { f.SetTextHeight(static_cast<int>(v)); })
            .Build();
    return info;
}
