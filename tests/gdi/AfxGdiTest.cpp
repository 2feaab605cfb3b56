// The class library's drawing wrappers: ownership of handles, the objects
// SelectObject hands back, and point-size fonts.
#include "platform/afx/AfxGdi.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(AfxFont, pointFontsTakeTheScreensResolution)
{
    struct Row {
        int tenths;
        LONG height;
    };
    for (Row row : {Row{100, -13}, Row{80, -11}, Row{90, -12}, Row{120, -16}}) {
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(row.tenths, "Arial"));
        LOGFONTA lf{};
        ASSERT_NE(font.GetLogFont(&lf), 0);
        EXPECT_EQ(lf.lfHeight, row.height) << row.tenths;
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_STREQ(lf.lfFaceName, "Arial");
    }
}

TEST(AfxFont, aLongFaceNameIsCutNotOverflowed)
{
    CFont font;
    std::string longName(80, 'x');
    ASSERT_TRUE(font.CreatePointFont(100, longName.c_str()));
    LOGFONTA lf{};
    font.GetLogFont(&lf);
    EXPECT_EQ(std::string(lf.lfFaceName), std::string(31, 'x'));
}

TEST(AfxDC, selectObjectHandsBackThePreviousWrapper)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont first, second;
    first.CreatePointFont(100, "Arial");
    second.CreatePointFont(120, "Arial");
    CFont* original = dc.SelectObject(&first);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->m_hObject, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc.SelectObject(&second), &first) << "the program's own wrapper comes back";
    EXPECT_EQ(dc.SelectObject(original), &second);
    EXPECT_EQ(dc.GetCurrentFont()->m_hObject, GetStockObject(SYSTEM_FONT));

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 10, 10));
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    ASSERT_NE(oldBitmap, nullptr);
    BITMAP info{};
    oldBitmap->GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 1) << "the stock bitmap of a fresh context";
    EXPECT_EQ(dc.SelectObject(oldBitmap), &bitmap);

    CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
    ASSERT_NE(oldPen, nullptr);
    EXPECT_TRUE(oldPen->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_EQ(oldPen->m_hObject, GetStockObject(BLACK_PEN));
}

TEST(AfxObjects, attachOwnsAndDetachGivesUp)
{
    HBITMAP handle = CreateCompatibleBitmap(GetDC(nullptr), 3, 3);
    {
        CBitmap wrapper;
        ASSERT_TRUE(wrapper.Attach(handle));
        EXPECT_EQ(CBitmap::FromHandle(handle), &wrapper);
        EXPECT_EQ(wrapper.Detach(), handle);
        EXPECT_NE(CBitmap::FromHandle(handle), &wrapper) << "a temporary now";
    }
    EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_BITMAP)) << "detached, so not deleted";
    {
        CBitmap owner;
        owner.Attach(handle);
    }
    EXPECT_EQ(GetObjectType(handle), 0u) << "deleted with its owner";

    HRGN region;
    {
        CRgn shape;
        ASSERT_TRUE(shape.CreateRoundRectRgn(0, 0, 100, 50, 20, 20));
        region = static_cast<HRGN>(shape.Detach());
    }
    EXPECT_TRUE(PtInRegion(region, 50, 25)) << "a handed-over region outlives the wrapper";
    DeleteObject(region);
}

TEST(AfxObjects, fromHandleAnswersTheKindOfTheObject)
{
    EXPECT_TRUE(CGdiObject::FromHandle(GetStockObject(WHITE_BRUSH))->IsKindOf(RUNTIME_CLASS(CBrush)));
    EXPECT_TRUE(CGdiObject::FromHandle(GetStockObject(SYSTEM_FONT))->IsKindOf(RUNTIME_CLASS(CFont)));
    EXPECT_EQ(CGdiObject::FromHandle(nullptr), nullptr);
    CBrush brush(RGB(4, 5, 6));
    LOGBRUSH lb{};
    ASSERT_NE(brush.GetLogBrush(&lb), 0);
    EXPECT_EQ(lb.lbColor, RGB(4, 5, 6));
}

TEST(AfxDC, temporaryContextWrappersAreReusedOnceTheirContextIsGone)
{
    // A paint context per repaint must not leave a wrapper behind each time.
    std::set<CDC*> seen;
    for (int i = 0; i < 500; ++i) {
        HDC dc = CreateCompatibleDC(nullptr);
        CDC* wrapper = CDC::FromHandle(dc);
        ASSERT_EQ(wrapper->m_hDC, dc);
        EXPECT_EQ(CDC::FromHandle(dc), wrapper);
        seen.insert(wrapper);
        DeleteDC(dc);
    }
    EXPECT_LE(seen.size(), 32u);
}

TEST(AfxDC, aCreatedContextIsDeletedWithItsWrapper)
{
    HDC handle;
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        handle = dc.m_hDC;
        EXPECT_EQ(CDC::FromHandle(handle), &dc);
        EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_MEMDC));
    }
    EXPECT_EQ(GetObjectType(handle), 0u);

    HDC kept = CreateCompatibleDC(nullptr);
    {
        CDC borrowed;
        ASSERT_TRUE(borrowed.Attach(kept));
    }
    EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_MEMDC)) << "attached contexts stay the caller's";
    DeleteDC(kept);
}

} // namespace
