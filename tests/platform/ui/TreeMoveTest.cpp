// Moving views and controllers around the tree, passing elements of the very lists they leave.
#include "platform/ui/StackView.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ui = quarvel::ui;

namespace {

using Names = std::vector<std::string>;

// The name is kept as the accessibility identifier, which lets the tests compare child lists as
// plain strings.
std::shared_ptr<ui::View> named(const std::string& name) {
    auto view = std::make_shared<ui::View>();
    view->setAccessibilityIdentifier(name);
    return view;
}

// Two parents: a holds x, y, z and b holds p; "stack" is a stack view arranging s, t, u.
struct Trees {
    std::shared_ptr<ui::View> a = std::make_shared<ui::View>();
    std::shared_ptr<ui::View> b = std::make_shared<ui::View>();
    std::shared_ptr<ui::StackView> stack = std::make_shared<ui::StackView>();

    Trees() {
        for (const char* name : {"x", "y", "z"}) {
            a->addSubview(named(name));
        }
        b->addSubview(named("p"));
        for (const char* name : {"s", "t", "u"}) {
            stack->addArrangedSubview(named(name));
        }
    }
};

// Keeps the order of the views, so comparing the result checks positions as well as membership.
Names namesOf(const std::vector<std::shared_ptr<ui::View>>& views) {
    Names names;
    for (const auto& view : views) {
        names.push_back(view->accessibilityIdentifier());
    }
    return names;
}

// Every child names its parent, so no view is listed by two parents.
void expectConsistent(const std::shared_ptr<ui::View>& parent) {
    for (const auto& child : parent->subviews()) {
        EXPECT_EQ(child->superview(), parent) << child->accessibilityIdentifier();
    }
}

TEST(TreeMoves, ViewsMoveWithinAndBetweenParents) {
    // The move returns true when it went as the case expects. All three lists are compared after
    // every move, so a case also states the lists that must stay as they were.
    struct Case {
        const char* name;
        std::function<bool(Trees&)> move;
        Names a;
        Names b;
        Names arranged;
    };
    const Names stackStart{"s", "t", "u"};
    // For a move within one parent the index counts places in the list as it was before the view
    // left it. Inserting x at 2 in x, y, z means before z and gives y, x, z; counting after the
    // removal would give y, z, x. The arranged case with s at 2 follows the same rule. The last
    // case negates the result, because there success means that addSubview returned false.
    const std::vector<Case> cases{
        {"own first to the end",
         [](Trees& t) { return t.a->addSubview(t.a->subviews().front()); },
         {"y", "z", "x"},
         {"p"},
         stackStart},
        {"own last to the front",
         [](Trees& t) { return t.a->insertSubview(t.a->subviews().back(), 0); },
         {"z", "x", "y"},
         {"p"},
         stackStart},
        {"own first before the last",
         [](Trees& t) { return t.a->insertSubview(t.a->subviews().front(), 2); },
         {"y", "x", "z"},
         {"p"},
         stackStart},
        {"another's first to the end",
         [](Trees& t) { return t.b->addSubview(t.a->subviews().front()); },
         {"y", "z"},
         {"p", "x"},
         stackStart},
        {"another's middle to the front",
         [](Trees& t) { return t.b->insertSubview(t.a->subviews()[1], 0); },
         {"x", "z"},
         {"y", "p"},
         stackStart},
        {"arranged last to the front",
         [](Trees& t) { return t.stack->insertArrangedSubview(t.stack->subviews().back(), 0); },
         {"x", "y", "z"},
         {"p"},
         {"u", "s", "t"}},
        {"arranged first after the second",
         [](Trees& t) { return t.stack->insertArrangedSubview(t.stack->subviews().front(), 2); },
         {"x", "y", "z"},
         {"p"},
         {"t", "s", "u"}},
        {"another's first into the arrangement",
         [](Trees& t) { return t.stack->insertArrangedSubview(t.a->subviews().front(), 1); },
         {"y", "z"},
         {"p"},
         {"s", "x", "t", "u"}},
        {"arranged view to another parent",
         [](Trees& t) { return t.b->addSubview(t.stack->subviews().front()); },
         {"x", "y", "z"},
         {"p", "s"},
         {"t", "u"}},
        {"a parent into its own child is refused",
         [](Trees& t) { return !t.a->subviews().front()->addSubview(t.a); },
         {"x", "y", "z"},
         {"p"},
         stackStart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from newly built trees, so no move depends on the ones before it.
        Trees trees;
        EXPECT_TRUE(c.move(trees));
        EXPECT_EQ(namesOf(trees.a->subviews()), c.a);
        EXPECT_EQ(namesOf(trees.b->subviews()), c.b);
        // This reads the arrangement and not the plain child list, so a view that went to another
        // parent must have left the arrangement too.
        EXPECT_EQ(namesOf(trees.stack->arrangedSubviews()), c.arranged);
        // The stack is converted to a View pointer because all elements of the braced list must
        // have one type.
        for (const auto& parent : {trees.a, trees.b, std::shared_ptr<ui::View>(trees.stack)}) {
            expectConsistent(parent);
        }
    }
}

TEST(TreeMoves, ControllersMoveBetweenParentsWithOneParentEach) {
    struct Case {
        const char* name;
        std::function<bool(ui::ViewController& p, ui::ViewController& q)> move;
        std::size_t pChildren;
        std::size_t qChildren;
    };
    // p starts with two children and q with none. Moving either one leaves one in each; adding p's
    // own child again succeeds and changes neither count.
    const std::vector<Case> cases{
        {"another's first child", [](auto& p, auto& q) { return q.addChild(p.children().front()); },
         1, 1},
        {"another's last child", [](auto& p, auto& q) { return q.addChild(p.children().back()); },
         1, 1},
        {"own child again", [](auto& p, auto&) { return p.addChild(p.children().front()); }, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = std::make_shared<ui::ViewController>();
        auto q = std::make_shared<ui::ViewController>();
        p->addChild(std::make_shared<ui::ViewController>());
        p->addChild(std::make_shared<ui::ViewController>());
        // This is a copy of the list, not a reference to it. It still names both children after
        // the move and keeps them alive for the checks below.
        const auto before = p->children();
        EXPECT_TRUE(c.move(*p, *q));
        EXPECT_EQ(p->children().size(), c.pChildren);
        EXPECT_EQ(q->children().size(), c.qChildren);
        for (const auto& child : before) {
            const auto parent = child->parent();
            // A child must still have a parent after the move, since the next lines read that
            // parent's list.
            ASSERT_TRUE(parent == p || parent == q);
            const auto& siblings = parent->children();
            // Exactly one entry: adding a child to the parent it already has must not list it
            // twice.
            EXPECT_EQ(std::count(siblings.begin(), siblings.end(), child), 1);
            const auto& other = parent == p ? q->children() : p->children();
            // The controller that the child does not name as its parent must no longer list it, or
            // the child would belong to two.
            EXPECT_EQ(std::count(other.begin(), other.end(), child), 0);
        }
    }
}

} // namespace
