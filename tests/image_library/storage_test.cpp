/*
 * Checks the storage under the image classes and how they answer bad sizes. The container tests
 * lose their storage through a failed allocation and then expect an exception instead of a stale
 * pointer. The pool tests follow leases through acquiring, releasing and reassigning, and tell by
 * address which block was lent. The geometry tests give `CImgProc` sizes and regions that it
 * rejects, then check that the accepted ones still hold.
 */
#include "image_library/containers.h"
#include "image_library/image_pool.h"
#include "tests/image_library/test_images.h"
#include "tests/support/allocations.h"

namespace imgStd {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

TEST(Containers, RefuseAccessToStorageTheyLack) {
    arrayPtr<uint8_t> array{0};
    EXPECT_THAT([&] { return array.data(); }, ThrowsMessage<std::range_error>(StrEq("Array range error")));
    array.alloc(3);
    EXPECT_EQ(array.span().size(), 3U);
    // The failed call also gives up the three elements held before, so the next access throws.
    EXPECT_THROW(array.alloc(-1), std::bad_alloc);
    EXPECT_THROW((void)array.data(), std::range_error);

    matrixPtr<int> matrix{2, 5};
    EXPECT_EQ(matrix[1], matrix.firstRow() + 5);
    for (const int row : {-1, 2}) {
        EXPECT_THAT([&] { return matrix[row]; },
                    ThrowsMessage<std::range_error>(StrEq("Matrix range error")));
    }
    // 65536 * 65536 is 2^32, which would wrap to 0 in 32 bits and pass for an empty matrix.
    EXPECT_THROW(matrix.alloc(65536, 65536), std::bad_alloc);
    EXPECT_THROW((void)matrix.rows(), std::range_error);
}

TEST(ImagePool, LendsTheFirstFreeBlockUntilNoneIsLeft) {
    // A block takes 4 * 5 = 20 bytes, so the three start at offsets 0, 20 and 40.
    ImagePool pool{4, 5, 3};
    const support::AllocationWatch watch;
    uint8_t* start = nullptr;
    const PooledImage first = pool.AcquireWithData(start);
    PooledImage second = pool.Acquire();
    {
        const PooledImage third = pool.Acquire();
        EXPECT_EQ(third.data(), start + 40);
        EXPECT_THROW((void)pool.Acquire(), std::bad_alloc);
        pool.Release(second);
        EXPECT_FALSE(second);
        EXPECT_THROW(pool.Release(second), std::bad_alloc);
    }
    second = pool.Acquire();
    EXPECT_EQ(second.data(), start + 20);
    // `Acquire` runs before the assignment, while `second` still holds offset 20, so it gets 40;
    // only then does 20 come free.
    second = pool.Acquire();
    EXPECT_EQ(second.data(), start + 40);
    EXPECT_EQ(pool.Acquire().data(), start + 20) << "assigning to a lease returns what it held";
    EXPECT_EQ(watch.allocations(), 0U);
}

TEST(ImagePool, IgnoresLeasesOfOtherPoolsAndOfFreedBlocks) {
    ImagePool pool{2, 2, 1};
    ImagePool other{2, 2, 1};
    PooledImage stale = pool.Acquire();
    EXPECT_THROW(other.Release(stale), std::bad_alloc);

    pool.Init(3, 3, 1);
    const PooledImage fresh = pool.Acquire();
    // `fresh` holds the one block of the new storage. If the old lease gave that block back, the
    // next `Acquire` would succeed.
    stale.reset();
    EXPECT_THROW((void)pool.Acquire(), std::bad_alloc);
}

TEST(ImagePool, IsEmptyAfterAFailedInit) {
    IntImagePool pool{2, 2};
    EXPECT_THROW(pool.Init(8192, 8192, 64), std::bad_alloc) << "2^32 elements are not 0";
    EXPECT_THROW((void)pool.Acquire(), std::bad_alloc);

    const auto init = [&] {
        try {
            pool.Init(2, 2, 2);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    };
    support::failEachAllocation(init, [&](bool succeeded) {
        EXPECT_FALSE(succeeded);
        EXPECT_THROW((void)pool.Acquire(), std::bad_alloc);
    });
}

TEST(Geometry, KeepsItsStateWhenASizeOrRegionIsRejected) {
    CImgProc imgProc{8192, 8192};
    imgProc.SetSize(100, 60);
    EXPECT_EQ(imgProc.maxRadius(), 49);
    EXPECT_THAT([&] { imgProc.SetSize(8193, 10); }, IsRejected());
    EXPECT_THAT([&] { imgProc.SetSize(10, -1); }, IsRejected());
    EXPECT_THAT([&] { imgProc.InitWithROI(5, 5, {0, 0, 6, 5}); }, IsRejected());
    EXPECT_THAT([&] { imgProc.SetDims(8193, 1); }, Raises(20, "A !"));
    // The fields are left, top, right and bottom. Against 100 rows and 60 columns these have a
    // negative left or top, a right past 60, a bottom past 100, or edges in reverse order.
    for (const RoiRect roi :
         {RoiRect{-1, 0, 5, 5}, {0, -1, 5, 5}, {0, 0, 61, 5}, {0, 0, 5, 101}, {6, 0, 5, 5}, {0, 6, 5, 5}}) {
        EXPECT_THAT([&] { imgProc.SetROI(roi); }, IsRejected());
    }
    EXPECT_EQ(imgProc.rows(), 100);
    EXPECT_EQ(imgProc.GetROI(), (RoiRect{0, 0, 60, 100}));
}

TEST(Geometry, CopiesTheRegionInPlaceAndRejectsImagesThatDoNotFit) {
    CImgProc imgProc;
    imgProc.InitWithROI(2, 3, {1, 1, 3, 2});
    const Grey src{{1, 2, 3}, {4, 5, 6}};
    Grey dst(2, 3);
    imgProc.CopyROI(src, dst);
    EXPECT_EQ(dst, (Grey{{0, 0, 0}, {0, 5, 6}}));

    Grey small(1, 3);
    EXPECT_THAT([&] { imgProc.CopyImage({}, dst); }, IsRejected());
    EXPECT_THAT([&] { imgProc.CopyImage(src, small); }, IsRejected());
    // The region still ends at row 2, past the single row, so `small` has the right size and is
    // rejected all the same.
    imgProc.SetDims(1, 3);
    EXPECT_THAT([&] { return imgProc.Histogram(small); }, IsRejected()) << "the region is left over";
}

}  // namespace
}  // namespace imgStd
