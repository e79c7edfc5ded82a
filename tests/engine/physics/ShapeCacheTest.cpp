// Named bodies from shape files.

#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/storage/FileUtils.h"
#include "support/TempDir.h"

namespace physicstest {
namespace {

// Writes property lists into a temporary folder, loads them through the shape cache and compares
// the bodies it builds with values worked out by hand. The path is the same throughout: a file is
// written, addShapesWithFile parses it into named definitions, and createBodyWithName makes a new
// body from one of them. This sample mixes good and bad parts on purpose: a duck with two usable
// polygons, a polygon with an unreadable point, a circle sensor and a fixture type that is not
// supported, then a static body without a size.
const char* const shapeFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>bodies</key>
  <dict>
    <key>bath_duck</key>
    <dict>
      <key>anchorpoint</key><string>{0.5,0.5}</string>
      <key>size</key><string>{200,100}</string>
      <key>fixtures</key>
      <array>
        <dict>
          <key>density</key><real>2</real>
          <key>friction</key><real>0.3</real>
          <key>restitution</key><real>0.1</real>
          <key>filter_categoryBits</key><integer>4</integer>
          <key>filter_maskBits</key><integer>4</integer>
          <key>filter_contactTestBits</key><integer>1</integer>
          <key>filter_groupIndex</key><integer>0</integer>
          <key>isSensor</key><false/>
          <key>fixture_type</key><string>POLYGON</string>
          <key>polygons</key>
          <array>
            <array>
              <string>{0,0}</string><string>{200,0}</string><string>{200,60}</string><string>{0,60}</string>
            </array>
            <array>
              <string>{120,60}</string><string>{150,100}</string><string>{180,60}</string><string>{120,60}</string>
            </array>
            <array><string>{1,1}</string><string>{x,2}</string><string>{3,3}</string></array>
          </array>
        </dict>
        <dict>
          <key>fixture_type</key><string>CIRCLE</string>
          <key>isSensor</key><true/>
          <key>circle</key><dict><key>radius</key><real>20</real><key>position</key><string>{40,80}</string></dict>
        </dict>
        <dict>
          <key>fixture_type</key><string>CHAIN</string>
        </dict>
      </array>
    </dict>
    <key>dinner_food1</key>
    <dict>
      <key>anchorpoint</key><string>{0.5,0.5}</string>
      <key>is_dynamic</key><false/>
      <key>fixtures</key>
      <array><dict>
        <key>fixture_type</key><string>POLYGON</string>
        <key>polygons</key>
        <array><array><string>{-10,-10}</string><string>{10,-10}</string><string>{0,10}</string></array></array>
      </dict></array>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>1</integer></dict>
</dict>
</plist>
)";

// The cache and the file utilities are shared by the whole process, so both are put back around
// each test; otherwise shapes or search paths of one test would reach the next.
class ShapeCacheTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Saved before the temporary folder is added, so the restored list does not contain it.
        savedPaths = FileUtils::shared().searchPaths();
        FileUtils::shared().addSearchPath(dir.path(), true);
        cache.removeAllShapes();
    }
    // Undoes the set-up in reverse, with the base class last.
    void TearDown() override {
        cache.removeAllShapes();
        FileUtils::shared().setSearchPaths(savedPaths);
        PhysicsTest::TearDown();
    }
    testsupport::TempDir dir;
    std::vector<std::string> savedPaths;
    PhysicsShapeCache& cache = PhysicsShapeCache::getInstance();
};

// Follows the sample file through a load at scale 0.5: the duck's points become offsets from the
// centre of its 200 x 100 picture, then shrink by half. Shapes come in file order, the hull, the
// triangle and the circle.
TEST_F(ShapeCacheTest, BodiesFromAFileAreCentredOnThePictureAndScaled) {
    dir.write("evening_physics.plist", shapeFile);
    testsupport::CapturedLog log;
    // The load still succeeds with parts skipped; a bad polygon costs only itself and not the rest
    // of its fixture.
    ASSERT_TRUE(cache.addShapesWithFile("evening_physics.plist", 0.5f));
    // The malformed polygon and the unknown fixture type are skipped, each with a line.
    EXPECT_EQ(log.count(), 2u) << log.text();

    PhysicsBody* duck = cache.createBodyWithName("bath_duck");
    ASSERT_NE(duck, nullptr);
    ASSERT_EQ(duck->getShapes().size(), 3u);
    PhysicsShape* hull = duck->getShapes()[0];
    // (p - (0.5, 0.5) x (200, 100)) x 0.5
    EXPECT_EQ(hull->getPoints(), (std::vector<Vec2>{{-50, -25}, {50, -25}, {50, 5}, {-50, 5}}));
    EXPECT_EQ(hull->getCategoryBitmask(), 4u);
    EXPECT_EQ(hull->getCollisionBitmask(), 4u);
    EXPECT_EQ(hull->getContactTestBitmask(), 1u);
    EXPECT_FLOAT_EQ(hull->getMaterial().friction, 0.3f);
    EXPECT_EQ(duck->getShapes()[1]->getPoints().size(), 3u) << "the repeated closing point is dropped";
    PhysicsShape* head = duck->getShapes()[2];
    EXPECT_EQ(head->getType(), PhysicsShapeType::Circle);
    EXPECT_TRUE(head->isSensor());
    // The circle's centre is moved like a polygon point: ((40, 80) - (100, 50)) x 0.5 = (-30, 15).
    // Its radius is only scaled, from 20 to 10.
    EXPECT_EQ(head->getOffset(), (Vec2{-30, 15}));
    EXPECT_FLOAT_EQ(head->getRadius(), 10);
    // Mass is density times scaled area: the hull is 100 x 30 = 3000 and the triangle 30 x 20 / 2
    // = 300, both at density 2. The circle gives no density and gets 0.1, and it counts towards
    // the mass although it is a sensor.
    EXPECT_NEAR(duck->getMass(), 2 * 3000 + 2 * 300 + 0.1 * 3.14159265 * 100, 0.01);
    EXPECT_TRUE(duck->isDynamic());
    EXPECT_NE(cache.createBodyWithName("bath_duck"), duck) << "a new body each time";

    PhysicsBody* food = cache.createBodyWithName("dinner_food1");
    ASSERT_NE(food, nullptr);
    EXPECT_FALSE(food->isDynamic());
    // The scale alone is applied here, so (-10, -10) becomes (-5, -5).
    EXPECT_EQ(food->getShapes()[0]->getPoints(), (std::vector<Vec2>{{-5, -5}, {5, -5}, {0, 5}}))
        << "without a size the points are taken as measured from the anchor";

    // The body works in a world: it falls.
    Node* node = addBodyNode(duck, {500, 500}, {100, 50});
    // The duck must be on a node before any frame is stepped, as nothing else here holds on to it.
    stepFrames(10);
    EXPECT_LT(node->getPositionY(), 500);
}

// A shape file without `size`, in one of the editor's two styles: one square body, `side` pixels,
// with its points given as the style measures them.
std::string sizelessFile(bool dynamicStyle, Vec2 anchor, float side) {
    // The filter_ style measures points from the anchor point; the is_dynamic style from the centre.
    Vec2 from = dynamicStyle ? Vec2{side / 2, side / 2} : Vec2{anchor.x * side, anchor.y * side};
    std::string points;
    // With side 48 and anchor (0.25, 0.75) the filter_ style measures from (12, 36), so the
    // corners run from (-12, -36) to (36, 12). In the is_dynamic style they run from -24 to 24
    // whatever the anchor.
    for (Vec2 corner : {Vec2{0, 0}, Vec2{side, 0}, Vec2{side, side}, Vec2{0, side}}) {
        points += "<string>{" + std::to_string(corner.x - from.x) + "," + std::to_string(corner.y - from.y) +
                  "}</string>";
    }
    std::string body = "<key>anchorpoint</key><string>{" + std::to_string(anchor.x) + "," + std::to_string(anchor.y) +
                       "}</string>";
    std::string fixture = "<key>fixture_type</key><string>POLYGON</string><key>polygons</key><array><array>" +
                          points + "</array></array>";
    // The keys are what tells the two styles apart in the file. The angular velocity limit is
    // written in this branch only, which the limit test uses to get a body with one and a body
    // without.
    if (dynamicStyle) {
        body += "<key>is_dynamic</key><true/><key>angular_velocity_limit</key><real>2</real>";
        fixture += "<key>category_mask</key><integer>1</integer><key>collision_mask</key><integer>1</integer>";
    } else {
        fixture +=
            "<key>filter_categoryBits</key><integer>1</integer><key>filter_maskBits</key><integer>65535</integer>";
    }
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>bodies</key><dict>)"
           "<key>square</key><dict>" +
           body + "<key>fixtures</key><array><dict>" + fixture +
           "</dict></array></dict></dict><key>metadata</key><dict><key>format</key><integer>1</integer></dict>"
           "</dict></plist>";
}

// The same 48 x 48 square is described in both styles and under several anchors, then put on a
// node with its own anchor and rotation. With no size in the file, the body has to end up on the
// picture all the same, so the check is made in world coordinates and not on the stored points.
TEST_F(ShapeCacheTest, SizelessBodiesOfBothEditorStylesCoverTheirPicture) {
    struct Case {
        const char* name;
        bool dynamicStyle;
        Vec2 anchor;
        Vec2 nodeAnchor;
        float rotation;
    };
    const Case cases[] = {
        {"filter_ style anchored at (0, 0)", false, {0, 0}, {0.5f, 0.5f}, 0},
        {"filter_ style anchored off-centre, on a turned node", false, {0.25f, 0.75f}, {0.5f, 0.5f}, 90},
        {"filter_ style anchored at the centre", false, {0.5f, 0.5f}, {0, 0}, 30},
        {"is_dynamic style: its points are centred whatever the anchor", true, {0, 0}, {0.5f, 0.5f}, 0},
        {"is_dynamic style on a turned node", true, {0.25f, 0.75f}, {1, 0}, 45},
    };
    // Without gravity the node should not move at all, which makes any shift between body and node
    // show up as an error.
    world->setGravity({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("sizeless.plist", sizelessFile(c.dynamicStyle, c.anchor, 48));
        ASSERT_TRUE(cache.addShapesWithFile("sizeless.plist"));
        PhysicsBody* body = cache.createBodyWithName("square");
        ASSERT_NE(body, nullptr);
        // Built by hand because addBodyNode fixes the anchor at the centre, and the anchor and
        // rotation are what varies here.
        Node* node = Node::create();
        node->setContentSize({48, 48});
        node->setAnchorPoint(c.nodeAnchor);
        node->setPosition({500, 500});
        node->setRotation(c.rotation);
        node->setPhysicsBody(body);
        scene->addChild(node);
        // Lets positions pass between node and body over a few steps, so a wrong offset in either
        // direction would show.
        stepFrames(3);
        // Each corner of the outline lies on the same corner of the node's picture.
        const std::vector<Vec2>& outline = body->getFirstShape()->getPoints();
        ASSERT_EQ(outline.size(), 4u);
        // Corners are searched for in any order, since the loader may start the outline elsewhere
        // or wind it the other way. Four outline points and four separate corners mean that each
        // point is matched once.
        for (Vec2 corner : {Vec2{0, 0}, Vec2{48, 0}, Vec2{48, 48}, Vec2{0, 48}}) {
            Vec2 expected = node->convertToWorldSpace(corner);
            bool found = false;
            for (Vec2 point : outline) found = found || body->localToWorld(point).distance(expected) < 0.01f;
            EXPECT_TRUE(found) << "no outline point on (" << expected.x << ", " << expected.y << ")";
        }
        // The position belongs to the node's anchor, not to the body's centre. With anchor (0, 0)
        // the two differ by half a picture, and writing the body's place back without that offset
        // would move the node.
        EXPECT_NEAR(node->getPositionX(), 500, 0.01f) << "the node stays where it was put";
        EXPECT_NEAR(node->getPositionY(), 500, 0.01f);
        // The next square goes to the same spot; left in the world, this one would overlap it and
        // push it away.
        node->removeFromParent();
    }
}

// The limit acts during the steps and not just as a stored number: a spin set to 10 is down to 2
// after two frames.
TEST_F(ShapeCacheTest, AngularVelocityLimitIsRead) {
    dir.write("limited.plist", sizelessFile(true, {0.5f, 0.5f}, 48));
    ASSERT_TRUE(cache.addShapesWithFile("limited.plist"));
    PhysicsBody* body = cache.createBodyWithName("square");
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->getAngularVelocityLimit(), 2);
    // Keeps the body from falling, so that only its spin matters.
    world->setGravity({0, 0});
    addBodyNode(body, {500, 500}, {48, 48});
    body->setAngularVelocity(10);
    stepFrames(2);
    EXPECT_NEAR(body->getAngularVelocity(), 2, 1e-4);

    dir.write("unlimited.plist", sizelessFile(false, {0.5f, 0.5f}, 48));
    // Both files name their body "square". The later load replaces the earlier definition, or the
    // limit of 2 would still be found below.
    ASSERT_TRUE(cache.addShapesWithFile("unlimited.plist"));
    EXPECT_EQ(cache.createBodyWithName("square")->getAngularVelocityLimit(), INFINITY) << "none without the key";
}

// The two spellings of the filter keys must give the same masks and group. All bits set may be
// written as -1 or as 4294967295 (2^32 - 1), so the number has to be read in a type wider than a
// signed 32-bit integer before it becomes a mask.
TEST_F(ShapeCacheTest, BothFilterKeyStylesOfTheEditorAreRead) {
    struct Case {
        const char* name;
        const char* keys;
        std::uint32_t category, collision, contactTest;
        int group;
    };
    // When the keys are absent, category and collision default to all bits, while contact test and
    // group default to 0: the body collides with everything but asks for no reports.
    const Case cases[] = {
        {"filter_ style",
         "<key>filter_categoryBits</key><integer>2</integer><key>filter_maskBits</key><integer>5</integer>"
         "<key>filter_contactTestBits</key><integer>4</integer><key>filter_groupIndex</key><integer>-3</integer>",
         2, 5, 4, -3},
        {"_mask style",
         "<key>category_mask</key><integer>2</integer><key>collision_mask</key><integer>5</integer>"
         "<key>contact_test_mask</key><integer>4</integer><key>group</key><integer>-3</integer>",
         2, 5, 4, -3},
        {"_mask style, all bits as -1", "<key>category_mask</key><integer>-1</integer>"
                                        "<key>collision_mask</key><integer>4294967295</integer>",
         PhysicsBitmaskAll, PhysicsBitmaskAll, 0, 0},
        {"neither: the defaults", "", PhysicsBitmaskAll, PhysicsBitmaskAll, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file and body name are used for each case, so a reload must replace what the
        // case before it left behind. The case's keys are placed inside the fixture, where the
        // filter belongs.
        dir.write("masks.plist", std::string(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
<key>bodies</key><dict><key>box</key><dict><key>fixtures</key><array><dict>)") +
                                     c.keys + R"(<key>fixture_type</key><string>POLYGON</string><key>polygons</key>
<array><array><string>{0,0}</string><string>{10,0}</string><string>{10,10}</string></array></array>
</dict></array></dict></dict></dict></plist>)");
        ASSERT_TRUE(cache.addShapesWithFile("masks.plist"));
        PhysicsBody* body = cache.createBodyWithName("box");
        ASSERT_NE(body, nullptr);
        ASSERT_EQ(body->getShapes().size(), 1u);
        const PhysicsShape* shape = body->getShapes()[0];
        EXPECT_EQ(shape->getCategoryBitmask(), c.category);
        EXPECT_EQ(shape->getCollisionBitmask(), c.collision);
        EXPECT_EQ(shape->getContactTestBitmask(), c.contactTest);
        EXPECT_EQ(shape->getGroup(), c.group);
    }
}

// Each kind of failure is logged once and reported through the return value, and leaves the bodies
// loaded earlier as they were.
TEST_F(ShapeCacheTest, MissingOrMalformedFilesAndUnknownNamesGiveOneLineAndNoBody) {
    dir.write("good.plist", shapeFile);
    // Cut off inside bath_duck's dictionary, with its tags still open. The name is also in the
    // good file, so a loader that dropped or overwrote bodies before parsing to the end would be
    // noticed below.
    dir.write("broken.plist", std::string(shapeFile).substr(0, 300));
    // Well-formed, but without a bodies entry; this counts as a failed load and not as a file with
    // nothing in it.
    dir.write("empty.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>");
    testsupport::CapturedLog log;
    ASSERT_TRUE(cache.addShapesWithFile("good.plist"));
    // The good file logs its own skipped parts, so the count starts again before each failure.
    log.clear();
    EXPECT_FALSE(cache.addShapesWithFile("nowhere.plist"));
    EXPECT_EQ(log.count(), 1u) << log.text();
    log.clear();
    EXPECT_FALSE(cache.addShapesWithFile("broken.plist"));
    EXPECT_EQ(log.count(), 1u) << log.text();
    log.clear();
    EXPECT_FALSE(cache.addShapesWithFile("empty.plist"));
    EXPECT_EQ(log.count(), 1u) << log.text();
    log.clear();
    EXPECT_EQ(cache.createBodyWithName("dinner_food99"), nullptr);
    EXPECT_EQ(log.count(), 1u) << log.text();
    EXPECT_TRUE(cache.hasBody("bath_duck")) << "a failed load keeps what was there";

    // Removal goes by the file's name and takes the bodies that came from it.
    cache.removeShapesWithFile("good.plist");
    EXPECT_FALSE(cache.hasBody("bath_duck"));
}

}  // namespace
}  // namespace physicstest
