// BJsonObject: see JsonObject.h. A QJsonObject holds the fields and
// QJsonDocument writes them.
#include <JsonObject.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// Each Add method writes into this one object and Flatten turns it into text; every BJsonObject
// owns a Private of its own, so changing a copy leaves the source alone.
struct BJsonObject::Private
{
	QJsonObject object;
};

BJsonObject::BJsonObject() : fPrivate(std::make_unique<Private>())
{
}

BJsonObject::BJsonObject(const BJsonObject& other)
    : fPrivate(std::make_unique<Private>(*other.fPrivate))
{
}

BJsonObject& BJsonObject::operator=(const BJsonObject& other)
{
	*fPrivate = *other.fPrivate;
	return *this;
}

// Defaulted here, where Private is a complete type, because the unique_ptr cannot delete it
// otherwise.
BJsonObject::~BJsonObject() = default;

void BJsonObject::AddString(const char* name, const char* value)
{
	// A name already present has its value replaced, whatever its type was.
	fPrivate->object.insert(QString::fromUtf8(name), QString::fromUtf8(value));
}

void BJsonObject::AddDouble(const char* name, double value)
{
	fPrivate->object.insert(QString::fromUtf8(name), value);
}

void BJsonObject::AddInt64(const char* name, int64 value)
{
	fPrivate->object.insert(QString::fromUtf8(name), static_cast<qint64>(value));
}

void BJsonObject::AddBool(const char* name, bool value)
{
	fPrivate->object.insert(QString::fromUtf8(name), value);
}

void BJsonObject::AddObject(const char* name, const BJsonObject& value)
{
	// Nests a snapshot: fields added to value afterwards do not show up here.
	fPrivate->object.insert(QString::fromUtf8(name), value.fPrivate->object);
}

std::string BJsonObject::Flatten() const
{
	// Gives one line without padding, the keys sorted rather than in the order they were added.
	return QJsonDocument(fPrivate->object).toJson(QJsonDocument::Compact).toStdString();
}
