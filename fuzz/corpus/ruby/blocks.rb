begin
  x
end while a || b
items.each do |i| puts i if i end
y = case z
when 1 then 2
end
=begin
c
=end
module M

end
