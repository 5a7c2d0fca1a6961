package shop.orders

import scala.collection.mutable

trait Priced {
  def price: BigDecimal
  def discounted(rate: Double): BigDecimal = price * (1 - rate)
}

abstract class Item(val name: String, val weight: Int) extends Priced {
  def describe(): String = s"$name ($weight g)"
}

case class Book(title: String, pages: Int) extends Item(title, pages * 2) {
  override def price: BigDecimal = if (pages > 300) 25 else 15
}

object Catalogue {
  private val items = mutable.Map.empty[String, Item]

  def add(item: Item): Unit = items(item.name) = item

  def find(name: String): Option[Item] = items.get(name)

  def heaviest(limit: Int)(implicit ord: Ordering[Int]): List[Item] =
    items.values.toList.sortBy(_.weight).reverse.take(limit)
}
