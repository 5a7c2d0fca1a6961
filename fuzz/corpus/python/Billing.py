"""Invoice computation with the usual accumulated special cases."""

import math


class Invoice:
    def __init__(self, customer, lines, currency="EUR"):
        self.customer = customer
        self.lines = lines
        self.currency = currency
        self.discounts = []
        self.audit = []

    def total(self):
        return sum(line.amount for line in self.lines)

    def currency_symbol(self):
        return {"EUR": "E", "USD": "$"}.get(self.currency, "?")

    def log(self, message):
        self.audit.append(message)

    def history(self):
        return list(self.audit)


def price(kind, amount, customer, region, season, coupon, express):
    total = 0
    if kind == "book" and region == "eu" or coupon:
        total = amount * 0.9
    elif kind == "food":
        for item in customer.basket:
            if item.fresh:
                while item.count > 0:
                    if season == "summer" and item.cold:
                        total += item.price * 1.2
                    else:
                        total += item.price
                    item.count -= 1
    elif kind == "toy":
        total = amount
    else:
        total = amount * 1.1
    if express:
        for day in range(3):
            if day == 0:
                total += 5
    if region == "us":
        if customer.vip:
            total -= 2
    try:
        total = math.floor(total)
    except ValueError:
        raise
    except TypeError:
        total = 0
    return total
