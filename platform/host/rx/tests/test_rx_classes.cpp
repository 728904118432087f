/* test_rx_classes.cpp - runtime classes: registration, hierarchy, casts, creation and the
 * fatal stop. */
#include <gtest/gtest.h>

#include <stdexcept>

#include "os_text.h"
#include "rx_dictionary.h"
#include "rx_host.h"

namespace {

// Stands in for a module's class: isA answers whatever descriptor is stored in gDesc, which stays
// null until the first test stores the one newAcRxClass returns.
struct Animal : AcRxObject {
    static AcRxClass* gDesc;
    AcRxClass* isA() const override { return gDesc; }
};
AcRxClass* Animal::gDesc = nullptr;

AcRxObject* makeAnimal() {
    return new Animal;
}

// Carries the abort message out of acrx_abort as an exception, so a test can catch the stop
// instead of the process ending.
struct Aborted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Converts the text to its narrow form so what() can be compared with a char string.
void throwOnAbort(const TCHAR* message) {
    throw Aborted(ov::os::toDisk(message));
}

} // namespace

TEST(RxClasses, RegistrationKeepsArgumentsAndLinksParents) {
    // The parent TestAnimal is named before it exists, and the registration still succeeds with no
    // parent linked.
    AcRxClass* dog = newAcRxClass(_T("TestDog"), _T("TestAnimal"), 21, 3, 1, nullptr, _T("TESTDOG"),
                                  _T("TestApp"));
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->myParent(), nullptr); // parent not registered yet
    Animal::gDesc = newAcRxClass(_T("TestAnimal"), _T("AcRxObject"), 0, 0, 0, makeAnimal);
    // Linking is a separate step: dog gets Animal as its parent only once the hierarchy is
    // rebuilt.
    acrxBuildClassHierarchy();
    EXPECT_EQ(dog->myParent(), Animal::gDesc);
    // isDerivedFrom walks up the parents, from dog to TestAnimal to AcRxObject, and never down.
    EXPECT_TRUE(dog->isDerivedFrom(AcRxObject::desc()));
    EXPECT_FALSE(Animal::gDesc->isDerivedFrom(dog));
    EXPECT_STREQ(dog->dxfName(), _T("TESTDOG"));
    EXPECT_STREQ(dog->appName(), _T("TestApp"));
    int version = 0, maintenance = 0;
    dog->getClassVersion(version, maintenance);
    EXPECT_EQ(version, 21);
    EXPECT_EQ(maintenance, 3);
    EXPECT_EQ(dog->proxyFlags(), 1);
    EXPECT_EQ(acrxClassDictionary()->at(_T("TestDog")), dog);
    // A second registration under the name answers the first descriptor.
    EXPECT_EQ(newAcRxClass(_T("TestDog"), _T("AcRxObject")), dog);
    EXPECT_EQ(newAcRxClass(_T(""), _T("AcRxObject")), nullptr);

    AcRxObject* made = Animal::gDesc->create();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isKindOf(AcRxObject::desc()));
    EXPECT_TRUE(made->isKindOf(Animal::gDesc));
    EXPECT_FALSE(made->isKindOf(dog));
    EXPECT_FALSE(made->isKindOf(nullptr));
    // cast answers null for an object whose class is not AcRxClass, and the object itself for a
    // descriptor.
    EXPECT_EQ(AcRxClass::cast(made), nullptr);
    EXPECT_EQ(AcRxClass::cast(dog), dog);
    EXPECT_EQ(made->clone(), nullptr);
    delete made;
    EXPECT_EQ(dog->create(), nullptr); // no constructor function

    // Deleting a class takes it out of the dictionary and unlinks the children that had it as
    // their parent.
    deleteAcRxClass(Animal::gDesc);
    EXPECT_FALSE(acrxClassDictionary()->has(_T("TestAnimal")));
    EXPECT_EQ(dog->myParent(), nullptr);
    deleteAcRxClass(dog);
    deleteAcRxClass(AcRxObject::desc()); // the host's own classes stay
    EXPECT_EQ(acrxClassDictionary()->at(_T("AcRxObject")), AcRxObject::desc());
}

TEST(RxClasses, SystemRegistryHoldsItsDictionaries) {
    EXPECT_NE(AcRxDictionary::cast(acrxSysRegistry()->at(_T("ClassDictionary"))), nullptr);
    EXPECT_NE(AcRxDictionary::cast(acrxSysRegistry()->at(_T("ServiceDictionary"))), nullptr);
    EXPECT_NE(AcRxDynamicLinker::cast(acrxSysRegistry()->at(_T("DynamicLinker"))), nullptr);
    AcRxKernel* kernel = AcRxKernel::cast(acrxServiceDictionary()->at(_T("KernelServices")));
    ASSERT_NE(kernel, nullptr);
    // After the size, true, true and false give a dictionary that deletes its objects, is sorted
    // and keeps case.
    AcRxDictionary* made = kernel->newAcRxDictionary(25, true, true, false);
    EXPECT_TRUE(made->deletesObjects());
    EXPECT_TRUE(made->isSorted());
    EXPECT_TRUE(made->isCaseSensitive());
    delete made;
}

TEST(RxClasses, AbortGoesToTheHandler) {
    ovrx_setAbortHandler(throwOnAbort);
    try {
        // acrx_abort formats its arguments printf-style before handing the text to the handler, so
        // "Class %s" with "mismatch" gives "Class mismatch".
        acrx_abort(_T("Class %s"), _T("mismatch"));
        FAIL() << "acrx_abort returned";
    } catch (const Aborted& stop) {
        EXPECT_STREQ(stop.what(), "Class mismatch");
    }
    // With no handler set, acrx_abort ends the process, which EXPECT_DEATH checks in a child
    // process.
    ovrx_setAbortHandler(nullptr);
    EXPECT_DEATH(acrx_abort(_T("Class mismatch")), "");
}

namespace {
// Counts its deletions, to see who owns a protocol object.
struct Counted : AcRxObject {
    // Holds a reference to the caller's counter, so the count outlives the object.
    explicit Counted(int& deleted) : deleted(deleted) {}
    ~Counted() override { ++deleted; }
    int& deleted;
};
} // namespace

TEST(RxClasses, ProtocolExtensionsAreFoundUpTheHierarchyAndDieWithTheirClass) {
    AcRxClass* protocol = newAcRxClass(_T("TestProtocol"), _T("AcRxObject"));
    AcRxClass* base = newAcRxClass(_T("TestXBase"), _T("AcRxObject"));
    AcRxClass* derived = newAcRxClass(_T("TestXDerived"), _T("TestXBase"));
    int deleted = 0;
    auto* onBase = new Counted(deleted);
    // addX answers what it displaces, which is nothing on the first attach.
    EXPECT_EQ(base->addX(protocol, onBase), nullptr);
    EXPECT_EQ(derived->getX(protocol), nullptr);  // its own only
    EXPECT_EQ(derived->queryX(protocol), onBase); // else the parent's
    auto* onDerived = new Counted(deleted);
    derived->addX(protocol, onDerived);
    EXPECT_EQ(derived->queryX(protocol), onDerived);
    // Replacing and removing hand the object back to the caller.
    auto* second = new Counted(deleted);
    AcRxObject* replaced = derived->addX(protocol, second);
    EXPECT_EQ(replaced, onDerived);
    delete replaced;
    EXPECT_EQ(derived->delX(protocol), second);
    EXPECT_EQ(derived->delX(protocol), nullptr);
    delete second;
    EXPECT_EQ(derived->queryX(nullptr), nullptr);
    // Only the two objects the test deleted itself are gone; onBase is still attached to base.
    EXPECT_EQ(deleted, 2);
    // A module's class deletes what is still attached to it.
    deleteAcRxClass(derived);
    // Deleting derived left the count at 2 because nothing was attached to it; base still holds
    // onBase, which goes here.
    deleteAcRxClass(base);
    EXPECT_EQ(deleted, 3);
    // The protocol class goes last, after the classes whose extensions it keyed.
    deleteAcRxClass(protocol);
}
