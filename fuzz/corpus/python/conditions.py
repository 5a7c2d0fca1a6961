x = a if b and c else d
while (p or
  q):
    try:
        pass
    except E as e:
        raise
